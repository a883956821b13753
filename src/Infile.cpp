#include "Infile.h"

#include "Hibak.h"
#include "Mennyiseg.h"
#include "Szavak.h"

#include <cstddef>
#include <cstring>
#include <string_view>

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

// Reads the customer line that begins at p into df, and sets sf; [p, vege)
// holds the line and may go on beyond it, past its LF. Returns where the
// line ends: its LF, or vege. The line's end is found in the same pass as
// its words: an LF ends a word as any separator does, and ends the line.
const char *SorOlvasas(const char *p, const char *const vege, Statusz &sf,
                       Vasarlo &df) {
  p = SorbeliElvalasztoUtan(p, vege);
  if (p == vege || *p == '\n') {
    // An empty line ends the data, and so does one of only whitespace: it
    // looks empty, and it holds no name to report.
    sf = abnorm;
    return p;
  }
  sf = norm;
  const char *szo = p;
  p = SzoVege(p, vege);
  df.Nev.assign(szo, p);
  // clear() keeps the lists' storage, and short product names fit inside
  // their strings, so a line of the usual kind allocates nothing.
  df.Mennyisegek.clear();
  df.Termekek.clear();
  for (;;) {
    p = SorbeliElvalasztoUtan(p, vege);
    if (p == vege || *p == '\n')
      return p;
    if (df.Termekek.size() == SokPar &&
        df.Termekek.capacity() == df.Termekek.size())
      HosszuSorListai(p, vege, df);
    szo = p;
    p = SzoVege(p, vege);
    df.Termekek.emplace_back(szo, p);
    // A product without a quantity behind it counts 0 kg.
    float ftmp;
    MennyisegOlvasas m =
        MennyisegSzo(SorbeliElvalasztoUtan(p, vege), vege, ftmp);
    df.Mennyisegek.push_back(ftmp);
    if (!m.rendben) // the rest of a line with a malformed quantity is ignored
      return SorVege(m.vege, vege);
    p = m.vege;
  }
}

} // namespace

void Infile::Nyit(std::string fn) {
  if (!f.Nyit(fn))
    HibaKilepes(Hiba::HibasFajlnev);
}

void Infile::NyitResz(int leiro, long long kezdet, long long sor_hatar,
                      long long bajt_hatar, long long meret) {
  f.NyitResz(leiro, kezdet, sor_hatar, bajt_hatar, meret);
}

void Infile::Read(Statusz &sf, Vasarlo &df) {
  // Usually the line's LF has been read already, and the line is read where
  // it stands in the buffer.
  const char *sor, *vege;
  if (f.TeljesSorok(sor, vege)) {
    f.Atlep(SorOlvasas(sor, vege, sf, df) + 1);
    return;
  }
  std::string_view egysor;
  if (!f.Sor(egysor)) {
    if (f.Hibas())
      HibaKilepes(Hiba::OlvasasiHiba);
    sf = abnorm;
    return;
  }
  (void)SorOlvasas(egysor.data(), egysor.data() + egysor.size(), sf, df);
}

void Infile::Zar() { f.Zar(); }
