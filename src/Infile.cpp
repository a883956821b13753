// Reading one customer line: the name, then its product and quantity pairs.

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

// A word of at most 15 bytes, when 15 bytes from its start may be read:
// those 15 are copied, a copy of a size known beforehand that takes a few
// moves, and the string is cut back to the word. A word of the usual kind
// fits inside its string, and copying it by its own length would be a call
// whose branches on the length the processor cannot foresee.
constexpr std::size_t RovidSzo = 15;

// True when the word [szo, vege) is copied so: the bytes up to olvashato
// may be read.
bool RovidSzokent(const char *szo, const char *vege, const char *olvashato) {
  return static_cast<std::size_t>(vege - szo) <= RovidSzo &&
         static_cast<std::size_t>(olvashato - szo) >= RovidSzo;
}

void TermekFelvetel(std::vector<std::string> &termekek, const char *szo,
                    const char *vege, const char *olvashato) {
  if (RovidSzokent(szo, vege, olvashato)) {
    termekek.emplace_back(szo, RovidSzo)
        .resize(static_cast<std::size_t>(vege - szo));
    return;
  }
  termekek.emplace_back(szo, vege);
}

// The same for the name, into a string that is there already.
void NevBeiras(std::string &nev, const char *szo, const char *vege,
               const char *olvashato) {
  if (RovidSzokent(szo, vege, olvashato)) {
    // Moved from a string that holds its bytes inside, the 15 bytes are
    // copied again as 15, into whatever storage nev has.
    nev = std::string(szo, RovidSzo);
    nev.resize(static_cast<std::size_t>(vege - szo));
    return;
  }
  nev.assign(szo, vege);
}

// Reads the customer line that begins at p into df, and sets sf; [p, vege)
// holds the line and may go on beyond it, past its LF, and the bytes up to
// olvashato (at or beyond vege) may be read too, whatever they hold.
// Returns where the line ends: its LF, or vege. The line's end is found in
// the same pass as its words: an LF ends a word as any separator does, and
// ends the line. Hot: run for every line (see Jelentes.cpp).
[[gnu::hot]] const char *SorOlvasas(const char *p, const char *const vege,
                                    const char *const olvashato, Statusz &sf,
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
  NevBeiras(df.Nev, szo, p, olvashato);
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
    TermekFelvetel(df.Termekek, szo, p, olvashato);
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
                      long long bajt_hatar, long long meret,
                      std::size_t kezdo) {
  f.NyitResz(leiro, kezdet, sor_hatar, bajt_hatar, meret, kezdo);
}

[[gnu::hot]] void Infile::Read(Statusz &sf, Vasarlo &df) {
  // Usually the line's LF has been read already, and the line is read where
  // it stands in the buffer.
  const char *sor, *vege;
  if (f.TeljesSorok(sor, vege)) {
    f.Atlep(SorOlvasas(sor, vege, f.PufferVege(), sf, df) + 1);
    return;
  }
  std::string_view egysor;
  if (!f.Sor(egysor)) {
    if (f.Hibas())
      HibaKilepes(Hiba::OlvasasiHiba);
    sf = abnorm;
    return;
  }
  const char *eleje = egysor.data();
  (void)SorOlvasas(eleje, eleje + egysor.size(), eleje + egysor.size(), sf, df);
}

void Infile::Zar() { f.Zar(); }
