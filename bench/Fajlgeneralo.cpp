// Writes a realistic sales file of a given size for the benchmarks.
//
//   fajlgeneralo [--egysor] [--crlf] [--mag N] MERET FAJL
//
// MERET is in bytes, or with a K, M or G suffix in KiB, MiB or GiB. The file
// holds whole customer lines and is at most MERET long. --egysor writes one
// customer with as many pairs as make MERET instead. --crlf ends the lines
// with CR LF. --mag picks the seed (default 1); one seed, one file.

#include "Generalas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t Tomb = std::size_t{1} << 20;

[[noreturn]] void Hasznalat() {
  std::fputs("hasznalat: fajlgeneralo [--egysor] [--crlf] [--mag N] MERET "
             "FAJL\n",
             stderr);
  std::exit(2);
}

bool Meret(const char *s, std::uint64_t &meret) {
  char *vege;
  unsigned long long n = std::strtoull(s, &vege, 10);
  if (vege == s)
    return false;
  int lepes = 0;
  if (*vege == 'K')
    lepes = 10;
  else if (*vege == 'M')
    lepes = 20;
  else if (*vege == 'G')
    lepes = 30;
  if (lepes != 0)
    ++vege;
  if (*vege != '\0')
    return false;
  meret = static_cast<std::uint64_t>(n) << lepes;
  return true;
}

void Kiir(std::FILE *f, const std::string &s) {
  if (std::fwrite(s.data(), 1, s.size(), f) != s.size()) {
    std::perror("fajlgeneralo");
    std::exit(1);
  }
}

} // namespace

int main(int argc, char **argv) {
  bool egysor = false, crlf = false;
  std::uint64_t mag = 1, meret = 0;
  const char *nev = nullptr;
  bool volt_meret = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--egysor") == 0)
      egysor = true;
    else if (std::strcmp(argv[i], "--crlf") == 0)
      crlf = true;
    else if (std::strcmp(argv[i], "--mag") == 0 && i + 1 < argc)
      mag = std::strtoull(argv[++i], nullptr, 10);
    else if (!volt_meret && Meret(argv[i], meret))
      volt_meret = true;
    else if (volt_meret && nev == nullptr)
      nev = argv[i];
    else
      Hasznalat();
  }
  if (nev == nullptr)
    Hasznalat();

  std::FILE *f = std::fopen(nev, "wb");
  if (f == nullptr) {
    std::perror(nev);
    return 1;
  }
  Generalo g(mag);
  std::string tomb;
  tomb.reserve(Tomb + 4096);
  std::uint64_t kiirt = 0;
  if (egysor) {
    std::size_t veg = crlf ? 2 : 1;
    g.Nev(tomb);
    std::string par;
    for (;;) {
      par.clear();
      g.Par(par);
      if (kiirt + tomb.size() + par.size() + veg > meret)
        break;
      tomb += par;
      if (tomb.size() >= Tomb) {
        Kiir(f, tomb);
        kiirt += tomb.size();
        tomb.clear();
      }
    }
    tomb += crlf ? "\r\n" : "\n";
    Kiir(f, tomb);
  } else {
    std::size_t sor_eleje = 0;
    for (;;) {
      sor_eleje = tomb.size();
      g.Sor(tomb, crlf);
      if (kiirt + tomb.size() > meret) {
        tomb.resize(sor_eleje); // the last line would not fit whole
        break;
      }
      if (tomb.size() >= Tomb) {
        Kiir(f, tomb);
        kiirt += tomb.size();
        tomb.clear();
      }
    }
    Kiir(f, tomb);
  }
  if (std::fclose(f) != 0) {
    std::perror(nev);
    return 1;
  }
  return 0;
}
