// Reading one customer line: the name, then its product and quantity pairs.

#include "Infile.h"

#include "BlokkMaszk.h"
#include "Hibak.h"
#include "Mennyiseg.h"
#include "Szavak.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A line with more pairs than this has its words counted before its lists
// grow further.
constexpr std::size_t SokPar = 1024;

// The end of the line that goes on at p: its LF, or vege.
const char *SorVege(const char *p, const char *vege) {
  const void *lf = std::memchr(p, '\n', static_cast<std::size_t>(vege - p));
  return lf != nullptr ? static_cast<const char *>(lf) : vege;
}

// Sizes the lists of a long line once, from a count of its words from p to
// its end: grown step by step, they would hold the old and the new storage
// at once at every step, at the last one twice the memory they end with.
void HosszuSorListai(const char *p, const char *vege, Vasarlo &df) {
  std::size_t szavak = 0;
  for (p = SorbeliElvalasztoUtan(p, vege); p != vege && *p != '\n';
       p = SorbeliElvalasztoUtan(SzoVege(p, vege), vege))
    ++szavak;
  const std::size_t parok = df.Termekek.size() + (szavak + 1) / 2;
  df.Termekek.reserve(parok);
  df.Mennyisegek.reserve(parok);
}

// The pairs of the line from p on, into df's lists, which hold the pairs
// before p; the line ends at vege, and every byte read lies in the record's
// copy of it, which the views point into. The words one at a time: the
// separators in front of a word byte by byte, the word eight bytes at a time
// (see SzoVege).
[[gnu::always_inline]] inline void
SorFolytatas(const char *p, const char *const vege, Vasarlo &df) {
  for (;;) {
    p = SorbeliElvalasztoUtan(p, vege);
    if (p == vege)
      return;
    if (df.Termekek.size() == SokPar &&
        df.Termekek.capacity() == df.Termekek.size())
      HosszuSorListai(p, vege, df);
    const char *szo = p;
    p = SzoVege(p, vege);
    df.Termekek.emplace_back(szo, static_cast<std::size_t>(p - szo));
    // A product without a quantity behind it counts 0 kg.
    float ftmp;
    MennyisegOlvasas m =
        MennyisegSzo(SorbeliElvalasztoUtan(p, vege), vege, ftmp);
    df.Mennyisegek.push_back(ftmp);
    if (!m.rendben) // the rest of a line with a malformed quantity is ignored
      return;
    p = m.vege;
  }
}

// Reads the customer line that begins at p into df, and sets sf; [p, vege)
// holds the line and may go on beyond it, past its LF. Returns where the
// line ends: its LF, or vege. The line is copied into the record whole, once
// it is known not to end the data (which leaves df alone), and its words are
// read from the copy. The scalar reader: for every processor, and the
// reference for the block reader.
[[gnu::always_inline]] inline const char *
SorOlvasas(const char *p, const char *const vege, Statusz &sf, Vasarlo &df) {
  const char *const sor = p;
  p = SorbeliElvalasztoUtan(p, vege);
  if (p == vege || *p == '\n') {
    // An empty line ends the data, and so does one of only whitespace: it
    // looks empty, and it holds no name to report.
    sf = abnorm;
    return p;
  }
  const char *const sor_vege = SorVege(p, vege);
  const auto hossz = static_cast<std::size_t>(sor_vege - sor);
  char *const masolat = df.Sorhely(hossz);
  std::memcpy(masolat, sor, hossz);
  sf = norm;
  const char *szo = masolat + (p - sor);
  const char *const masolat_vege = masolat + hossz;
  p = SzoVege(szo, masolat_vege);
  df.Nev = {szo, static_cast<std::size_t>(p - szo)};
  // clear() keeps the lists' storage: a line of the usual kind allocates
  // nothing.
  df.Mennyisegek.clear();
  df.Termekek.clear();
  SorFolytatas(p, masolat_vege, df);
  return sor_vege;
}

} // namespace

[[gnu::noinline, gnu::flatten]] void
SorFolytatasSkalar(const char *p, const char *vege, Vasarlo &df) {
  SorFolytatas(p, vege, df);
}

[[gnu::noinline, gnu::flatten]] const char *
SorOlvasasSkalar(const char *sor, const char *vege, const char *olvashato,
                 Statusz &sf, Vasarlo &df) {
  (void)olvashato;
  return SorOlvasas(sor, vege, sf, df);
}

void Infile::Nyit(std::string fn) {
  if (!f.Nyit(fn))
    HibaKilepes(Hiba::HibasFajlnev);
}

void Infile::NyitResz(int leiro, const Szakasz &sz, std::size_t kezdo) {
  f.NyitResz(leiro, sz, kezdo);
}

void Infile::SorBeolvasas(Statusz &sf, Vasarlo &df) {
  std::string_view egysor;
  if (!f.Sor(egysor)) {
    if (f.Hibas())
      HibaKilepes(Hiba::OlvasasiHiba);
    sf = abnorm;
    return;
  }
  const char *eleje = egysor.data();
  (void)SorOlvasasBlokkos(eleje, eleje + egysor.size(), eleje + egysor.size(),
                          sf, df);
}

void Infile::Zar() { f.Zar(); }

Vasarlo::Vasarlo(std::string_view nev, std::vector<std::string_view> termekek,
                 std::vector<float> mennyisegek)
    : Termekek(std::move(termekek)), Mennyisegek(std::move(mennyisegek)) {
  std::size_t hossz = nev.size();
  for (std::string_view t : Termekek)
    hossz += 1 + t.size();
  char *p = Sorhely(hossz);
  std::memcpy(p, nev.data(), nev.size());
  Nev = {p, nev.size()};
  p += nev.size();
  for (std::string_view &t : Termekek) {
    *p++ = ' ';
    std::memcpy(p, t.data(), t.size());
    t = {p, t.size()};
    p += t.size();
  }
}

Vasarlo::Vasarlo(const Vasarlo &masik)
    : Nev(masik.Nev), Termekek(masik.Termekek), Mennyisegek(masik.Mennyisegek) {
  Atiranyitas(masik);
}

Vasarlo &Vasarlo::operator=(const Vasarlo &masik) {
  if (this != &masik) {
    Vasarlo uj(masik);
    *this = std::move(uj);
  }
  return *this;
}

Vasarlo::Vasarlo(Vasarlo &&masik) noexcept
    : Nev(std::exchange(masik.Nev, {UresSzoveg, 0})),
      Termekek(std::move(masik.Termekek)),
      Mennyisegek(std::move(masik.Mennyisegek)), sor(std::move(masik.sor)),
      kapacitas(std::exchange(masik.kapacitas, 0)) {
  masik.Termekek.clear();
}

Vasarlo &Vasarlo::operator=(Vasarlo &&masik) noexcept {
  Nev = std::exchange(masik.Nev, {UresSzoveg, 0});
  Termekek = std::move(masik.Termekek);
  Mennyisegek = std::move(masik.Mennyisegek);
  sor = std::move(masik.sor);
  kapacitas = std::exchange(masik.kapacitas, 0);
  masik.Termekek.clear();
  return *this;
}

void Vasarlo::SorNoveles(std::size_t n) {
  // Doubling keeps the copies of lines that grow little by little to a few
  // reallocations; the first is big enough for any line of the block reader.
  std::size_t uj =
      std::max({n + SorTartalek, 2 * kapacitas, 2 * BlokkHossz + SorTartalek});
  ::Noveles(sor, uj);
  kapacitas = uj;
}

void Vasarlo::Atiranyitas(const Vasarlo &masik) {
  const char *const regi = masik.sor.get();
  if (regi == nullptr)
    return;
  char *const uj = Sorhely(masik.kapacitas - SorTartalek);
  std::memcpy(uj, regi, masik.kapacitas);
  // A view of masik's line becomes the same view of this one; any other (of
  // the empty name) stays as it is.
  const std::less<const char *> elotte;
  auto atir = [&](std::string_view &v) {
    if (!elotte(v.data(), regi) && elotte(v.data(), regi + masik.kapacitas))
      v = {uj + (v.data() - regi), v.size()};
  };
  atir(Nev);
  for (std::string_view &t : Termekek)
    atir(t);
}
