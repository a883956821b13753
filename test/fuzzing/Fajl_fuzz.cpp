// Arbitrary bytes as a sales file, read through Infile and Felsorolo and held
// against the plain reading of the same bytes: the same customers with the
// same names, products, quantities and totals, and the end in the same
// place.

#include "Darabolas.h"
#include "EgyszeruOlvasas.h"
#include "Felsorolo.h"
#include "Infile.h"
#include "Jelentesek.h"
#include "Kimenet.h"
#include "TesztSeged.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void Elter(const char *mi, std::size_t vevo) {
  std::fprintf(stderr, "mismatch: %s (customer %zu)\n", mi, vevo);
  std::abort();
}

void Ellenoriz(bool feltetel, const char *mi, std::size_t vevo) {
  if (!feltetel)
    Elter(mi, vevo);
}

bool JoSzo(std::string_view s) {
  if (s.empty())
    return false;
  for (char c : s)
    if (SimaElvalaszto(c))
      return false;
  return true;
}

// The sales file lives in memory, under a name that the reader opens anew
// for every input.
const std::string &Fajl(int &fd) {
  static int memfd = ::memfd_create("eladasok", MFD_CLOEXEC);
  static const std::string nev = "/proc/self/fd/" + std::to_string(memfd);
  if (memfd < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  fd = memfd;
  return nev;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *adat,
                                      std::size_t meret) {
  int fd;
  const std::string &nev = Fajl(fd);
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, adat, meret, 0) != static_cast<ssize_t>(meret)) {
    std::perror("memfd");
    std::abort();
  }
  const std::vector<EgyszeruVasarlo> elvart = EgyszeruBeolvas(
      std::string_view(reinterpret_cast<const char *>(adat), meret));

  // The raw records.
  {
    Infile f;
    f.Nyit(nev);
    Statusz sf = abnorm;
    Vasarlo df;
    for (std::size_t k = 0; k < elvart.size(); ++k) {
      f.Read(sf, df);
      Ellenoriz(sf == norm, "customer missing", k);
      Ellenoriz(JoSzo(df.Nev), "name empty or with a separator", k);
      Ellenoriz(df.Termekek.size() == df.Mennyisegek.size(),
                "products and quantities differ in number", k);
      for (std::string_view t : df.Termekek)
        Ellenoriz(JoSzo(t), "product empty or with a separator", k);
      Ellenoriz(df.Nev == elvart[k].nev, "name", k);
      Ellenoriz(std::equal(df.Termekek.begin(), df.Termekek.end(),
                           elvart[k].termekek.begin(),
                           elvart[k].termekek.end()),
                "products", k);
      for (std::size_t i = 0; i < df.Mennyisegek.size(); ++i)
        Ellenoriz(UgyanazAFloat(df.Mennyisegek[i], elvart[k].mennyisegek[i]),
                  "quantity", k);
    }
    Vasarlo utolso = df;
    f.Read(sf, df);
    Ellenoriz(sf == abnorm, "data go on past their end", elvart.size());
    Ellenoriz(df.Nev == utolso.Nev && df.Termekek == utolso.Termekek,
              "record changed by the read that ended the data", elvart.size());
  }

  // The customers with their totals.
  Felsorolo t(nev);
  t.First();
  for (std::size_t k = 0; k < elvart.size(); ++k) {
    Ellenoriz(!t.End(), "enumeration ended early", k);
    Adat a = t.Current();
    Ellenoriz(a.Nev == elvart[k].nev, "name of the element", k);
    Ellenoriz(UgyanazAFloat(a.OsszSuly, EgyszeruOsszeg(elvart[k].mennyisegek)),
              "total", k);
    Adat b = t.Current();
    Ellenoriz(b.Nev == a.Nev && UgyanazAFloat(b.OsszSuly, a.OsszSuly),
              "Current gave another element the second time", k);
    t.Next();
  }
  Ellenoriz(t.End(), "enumeration goes on past the data", elvart.size());
  Adat a = t.Current();
  Ellenoriz(elvart.empty() ? a.Nev.empty() && a.OsszSuly == 0.0f
                           : a.Nev == elvart.back().nev,
            "Current after the end", elvart.size());

  // The report made in pieces is the report read in one go, byte for byte;
  // the first byte picks the piece size, so that every cut is tried.
  std::string egyben, darabos;
  {
    Kimenet ki;
    Felsorolo w(nev);
    EgybenJelentes(w, ki);
    egyben = ki.Tartalom();
  }
  {
    Kimenet ki;
    long long darab = meret == 0 ? 1 : 1 + adat[0] % 64;
    DarabosJelentes(fd, static_cast<long long>(meret), darab, 2, ki);
    darabos = ki.Tartalom();
  }
  Ellenoriz(darabos == egyben, "report made in pieces", elvart.size());
  return 0;
}
