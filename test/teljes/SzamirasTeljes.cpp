// SzamIr against the reference writer on every one of the 2^32 float bit
// patterns, on two threads. It takes many minutes, so it is no part of the
// test suite. PRINTF_EXPONENT_DIGITS is honoured by both sides, so a run
// with it set to 2 checks the two-digit exponents.
//
//   napi_jelentes_teljes [--egyenes] [ELSO UTOLSO]
//
// ELSO and UTOLSO (hexadecimal bit patterns, both included) narrow the
// check to a range. --egyenes compares SzamIr with its general path,
// SzamIrAltalanos, instead, at two and three exponent digits alike, by
// default on the range of SzamIr's straight path: every float that path
// writes, against what SzamIr wrote before it had one, in a minute or two.
// Prints the number of mismatches and the first few; the exit status is 0
// when there are none.
#include "Referencia.h"
#include "Szamiras.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int Szalak = 2;
constexpr std::uint64_t Szelet = 1u << 20; // bit patterns taken at a time
constexpr std::size_t Megorzott = 20;      // mismatches described in full

struct Elteres {
  std::uint32_t bitek;
  int kitevo_jegyek;
  std::string gyors;
  std::string masik;

  bool operator<(const Elteres &e) const {
    return bitek != e.bitek ? bitek < e.bitek : kitevo_jegyek < e.kitevo_jegyek;
  }
};

class Ellenorzes {
public:
  // egyenes: against SzamIrAltalanos at two and three exponent digits,
  // else against the reference at kitevo_jegyek.
  Ellenorzes(std::uint64_t elso, std::uint64_t utolso, int kitevo_jegyek,
             bool egyenes)
      : kovetkezo(elso), vege(utolso + 1), kitevo_jegyek(kitevo_jegyek),
        egyenes(egyenes) {}

  // One thread's share: slices taken in turn until none is left.
  void Szal() {
    for (;;) {
      const std::uint64_t tol = kovetkezo.fetch_add(Szelet);
      if (tol >= vege)
        return;
      const std::uint64_t ig = std::min(vege, tol + Szelet);
      std::uint64_t db = 0;
      for (std::uint64_t b = tol; b < ig; ++b)
        db += !Egyezik(static_cast<std::uint32_t>(b));
      elteres_db += db;
      kesz += ig - tol;
    }
  }

  std::uint64_t Kesz() const { return kesz; }
  std::uint64_t EltereseDb() const { return elteres_db; }
  std::vector<Elteres> Peldak() {
    std::lock_guard<std::mutex> z(zar);
    std::sort(peldak.begin(), peldak.end());
    return peldak;
  }

protected:
  bool Egyezik(std::uint32_t b) {
    const float x = std::bit_cast<float>(b);
    if (!egyenes)
      return Egyezik(b, x, kitevo_jegyek);
    // Both counts checked, and both kept when they differ.
    const bool ket = Egyezik(b, x, 2);
    const bool harom = Egyezik(b, x, 3);
    return ket && harom;
  }

  bool Egyezik(std::uint32_t b, float x, int jegyek) {
    char gyors[SzamIrasHossz + 8];
    const char *v = SzamIr(gyors, x, jegyek);
    char masik[ReferenciaSzamHossz];
    const std::size_t mh = egyenes
                               ? static_cast<std::size_t>(
                                     SzamIrAltalanos(masik, x, jegyek) - masik)
                               : ReferenciaSzamIr(masik, x, jegyek);
    const std::size_t h = v - gyors;
    if (h <= SzamIrasHossz && h == mh && std::memcmp(gyors, masik, h) == 0)
      return true;
    std::lock_guard<std::mutex> z(zar);
    // Keep the lowest patterns seen, whichever thread met them first.
    peldak.push_back({b, jegyek, std::string(gyors, std::min(h, sizeof gyors)),
                      std::string(masik, mh)});
    if (peldak.size() > 4 * Megorzott) {
      std::sort(peldak.begin(), peldak.end());
      peldak.resize(Megorzott);
    }
    return false;
  }

  std::atomic<std::uint64_t> kovetkezo;
  const std::uint64_t vege;
  const int kitevo_jegyek;
  const bool egyenes;
  std::atomic<std::uint64_t> kesz{0};
  std::atomic<std::uint64_t> elteres_db{0};
  std::mutex zar;
  std::vector<Elteres> peldak;
};

bool Hexa(const char *s, std::uint64_t &ertek) {
  char *v = nullptr;
  ertek = std::strtoull(s, &v, 16);
  return *s != '\0' && *v == '\0' && ertek <= 0xffffffffu;
}

void Hasznalat(const char *program) {
  std::fprintf(stderr, "usage: %s [--egyenes] [FIRST LAST] (hexadecimal)\n",
               program);
}

} // namespace

int main(int argc, char **argv) {
  const bool egyenes = argc > 1 && std::string_view(argv[1]) == "--egyenes";
  char **hatarok = argv + 1 + egyenes;
  const int hatarok_db = argc - 1 - egyenes;
  std::uint64_t elso = 0;
  std::uint64_t utolso = 0xffffffffu;
  if (egyenes) {
    elso = std::bit_cast<std::uint32_t>(EgyenesUtAlso);
    utolso = std::bit_cast<std::uint32_t>(EgyenesUtFelso) - 1;
  }
  if (hatarok_db == 2) {
    if (!Hexa(hatarok[0], elso) || !Hexa(hatarok[1], utolso) || elso > utolso) {
      Hasznalat(argv[0]);
      return 2;
    }
  } else if (hatarok_db != 0) {
    Hasznalat(argv[0]);
    return 2;
  }
  // Unset for three exponent digits, 2 for two: the rule for other values
  // has a table of its own among the unit tests. --egyenes checks both.
  const char *beallitas = std::getenv("PRINTF_EXPONENT_DIGITS");
  if (!egyenes && beallitas != nullptr && std::string_view(beallitas) != "2") {
    std::fprintf(stderr, "%s: PRINTF_EXPONENT_DIGITS must be unset or 2\n",
                 argv[0]);
    return 2;
  }
  const int kitevo_jegyek = beallitas == nullptr ? 3 : 2;
  const std::uint64_t osszes = utolso - elso + 1;
  if (egyenes)
    std::printf("SzamIr against its general path SzamIrAltalanos: bit "
                "patterns 0x%08" PRIx64 " to 0x%08" PRIx64
                ", 2 and 3 exponent digits, %d threads\n",
                elso, utolso, Szalak);
  else
    std::printf("SzamIr against snprintf \"%%.6g\": bit patterns 0x%08" PRIx64
                " to 0x%08" PRIx64 ", %d exponent digits, %d threads\n",
                elso, utolso, kitevo_jegyek, Szalak);
  std::fflush(stdout);

  const auto kezdet = std::chrono::steady_clock::now();
  auto eltelt = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         kezdet)
        .count();
  };
  Ellenorzes e(elso, utolso, kitevo_jegyek, egyenes);
  std::vector<std::thread> szalak;
  for (int i = 0; i < Szalak; ++i)
    szalak.emplace_back([&e] { e.Szal(); });
  // Progress every half minute, so that a long run shows it is alive.
  double jelentve = 0;
  while (e.Kesz() < osszes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (eltelt() - jelentve >= 30) {
      jelentve = eltelt();
      std::printf("  %5.1f%% after %.0f s, %" PRIu64 " mismatches so far\n",
                  100.0 * static_cast<double>(e.Kesz()) /
                      static_cast<double>(osszes),
                  jelentve, e.EltereseDb());
      std::fflush(stdout);
    }
  }
  for (std::thread &t : szalak)
    t.join();

  const std::uint64_t db = e.EltereseDb();
  std::printf("%" PRIu64 " mismatches in %" PRIu64 " bit patterns, %.1f s\n",
              db, osszes, eltelt());
  const std::vector<Elteres> peldak = e.Peldak();
  for (std::size_t i = 0; i < peldak.size() && i < Megorzott; ++i) {
    const float x = std::bit_cast<float>(peldak[i].bitek);
    std::printf("  0x%08" PRIx32 " (%.9g), %d exponent digits: SzamIr "
                "\"%s\", %s \"%s\"\n",
                peldak[i].bitek, static_cast<double>(x),
                peldak[i].kitevo_jegyek, peldak[i].gyors.c_str(),
                egyenes ? "general path" : "reference",
                peldak[i].masik.c_str());
  }
  return db == 0 ? 0 : 1;
}
