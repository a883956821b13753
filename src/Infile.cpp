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
// whose branches on the length the processor cannot foresee. It is cut back
// by erase, which only sets the length once it has checked that the word
// is no longer than the 15 (resize also tests whether it must grow).
constexpr std::size_t RovidSzo = 15;

// True when the word [szo, vege) is copied so: the bytes up to olvashato
// may be read.
bool RovidSzokent(const char *szo, const char *vege, const char *olvashato) {
  return static_cast<std::size_t>(vege - szo) <= RovidSzo &&
         static_cast<std::size_t>(olvashato - szo) >= RovidSzo;
}

[[gnu::always_inline]] inline void
TermekFelvetel(std::vector<std::string> &termekek, const char *szo,
               const char *vege, const char *olvashato) {
  if (RovidSzokent(szo, vege, olvashato)) {
    termekek.emplace_back(szo, RovidSzo)
        .erase(static_cast<std::size_t>(vege - szo));
    return;
  }
  termekek.emplace_back(szo, vege);
}

// The same for the name, into a string that is there already.
[[gnu::always_inline]] inline void NevBeiras(std::string &nev, const char *szo,
                                             const char *vege,
                                             const char *olvashato) {
  if (RovidSzokent(szo, vege, olvashato)) {
    // Moved from a string that holds its bytes inside, the 15 bytes are
    // copied again as 15, into whatever storage nev has.
    nev = std::string(szo, RovidSzo);
    nev.erase(static_cast<std::size_t>(vege - szo));
    return;
  }
  nev.assign(szo, vege);
}

// The pairs of the line from p on, into df's lists, which hold the pairs
// before p; returns where the line ends. The words one at a time: the
// separators in front of a word byte by byte, the word eight bytes at a
// time (see SzoVege).
[[gnu::always_inline]] inline const char *
SorFolytatas(const char *p, const char *const vege, const char *const olvashato,
             Vasarlo &df) {
  for (;;) {
    p = SorbeliElvalasztoUtan(p, vege);
    if (p == vege || *p == '\n')
      return p;
    if (df.Termekek.size() == SokPar &&
        df.Termekek.capacity() == df.Termekek.size())
      HosszuSorListai(p, vege, df);
    const char *szo = p;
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

// Reads the customer line that begins at p into df, and sets sf; [p, vege)
// holds the line and may go on beyond it, past its LF, and the bytes up to
// olvashato (at or beyond vege) may be read too, whatever they hold.
// Returns where the line ends: its LF, or vege. The line's end is found in
// the same pass as its words: an LF ends a word as any separator does, and
// ends the line. The scalar reader: for every processor, and the reference
// for the block reader.
[[gnu::always_inline]] inline const char *
SorOlvasas(const char *p, const char *const vege, const char *const olvashato,
           Statusz &sf, Vasarlo &df) {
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
  return SorFolytatas(p, vege, olvashato, df);
}

#if defined(NAPI_JELENTES_BLOKK_SSE2) || defined(NAPI_JELENTES_BLOKK_NEON)
// The rest of a line by the scalar reader: out of line, so that the block
// reader stays small enough for the compiler to inline what it calls.
[[gnu::noinline, gnu::flatten]] const char *
SorFolytatasSkalar(const char *p, const char *vege, const char *olvashato,
                   Vasarlo &df) {
  return SorFolytatas(p, vege, olvashato, df);
}

// The bits of 128 bytes: bytes 0 to 63 in also, 64 to 127 in felso.
struct Bitek {
  std::uint64_t also, felso;

  bool Ures() const { return (also | felso) == 0; }
  // The lowest set bit's place, and the bit cleared.
  int Kivesz() {
    if (also != 0) {
      const int i = std::countr_zero(also);
      also &= also - 1;
      return i;
    }
    const int i = 64 + std::countr_zero(felso);
    felso &= felso - 1;
    return i;
  }
};

// A line whose end lies in the 128 bytes from its start, all readable: its
// words are taken from the block masks at once. hossz is where the line
// ends, its LF or vege; elvalaszto has the separators of the bytes before.
// The bits of the words' first bytes and of the separators just behind
// them are walked with bit scans, so a word costs a few instructions
// whatever its length and no branch waits on a byte. A quantity is read as
// always; when its run stops inside its word (5x), the rest of the line
// goes to the scalar reader.
[[gnu::always_inline]] inline const char *
RovidSorOlvasas(const char *sor, const char *vege, const char *olvashato,
                Bitek elvalaszto, int hossz, Statusz &sf, Vasarlo &df) {
  const char *const sor_vege = sor + hossz;
  // The bytes of the line's words: no separator, before the line's end.
  Bitek szo{~elvalaszto.also, 0};
  if (hossz < 64)
    szo.also &= (std::uint64_t{1} << hossz) - 1;
  else
    szo.felso = ~elvalaszto.felso & ((std::uint64_t{1} << (hossz - 64)) - 1);
  // Each byte's left neighbour in the line: a word begins where the byte
  // before is no word byte, and ends at the first byte that is none.
  const Bitek elotte{szo.also << 1, szo.felso << 1 | szo.also >> 63};
  Bitek kezdetek{szo.also & ~elotte.also, szo.felso & ~elotte.felso};
  Bitek vegek{~szo.also & elotte.also, ~szo.felso & elotte.felso};
  if (kezdetek.Ures()) {
    sf = abnorm; // empty, or only whitespace
    return sor_vege;
  }
  sf = norm;
  const char *szo_eleje = sor + kezdetek.Kivesz();
  const char *szo_vege = sor + vegek.Kivesz();
  NevBeiras(df.Nev, szo_eleje, szo_vege, olvashato);
  df.Mennyisegek.clear();
  df.Termekek.clear();
  // At most 64 words: the lists never reach SokPar here.
  while (!kezdetek.Ures()) {
    szo_eleje = sor + kezdetek.Kivesz();
    szo_vege = sor + vegek.Kivesz();
    TermekFelvetel(df.Termekek, szo_eleje, szo_vege, olvashato);
    if (kezdetek.Ures()) {
      df.Mennyisegek.push_back(0.0f); // no quantity: 0 kg, and the line ends
      return sor_vege;
    }
    szo_eleje = sor + kezdetek.Kivesz();
    szo_vege = sor + vegek.Kivesz();
    // The usual quantity is its whole word; any other is read as always.
    const auto szo_db = static_cast<int>(szo_vege - szo_eleje);
    RovidSzam r;
    if (szo_db <= 8 && olvashato - szo_eleje >= 8 &&
        RovidSzamSzoban(szo_eleje, szo_db, r)) {
      df.Mennyisegek.push_back(static_cast<float>(
          static_cast<double>(r.jegyek) * TizedHatvany[r.tizedes]));
      continue;
    }
    float ftmp;
    const MennyisegOlvasas m = MennyisegSzo(szo_eleje, vege, ftmp);
    df.Mennyisegek.push_back(ftmp);
    if (!m.rendben)
      return sor_vege;
    if (m.vege != szo_vege)
      return SorFolytatasSkalar(m.vege, vege, olvashato, df);
  }
  return sor_vege;
}

// The bits of the bytes from vege on, in the block that starts db bytes
// before vege: they count as a line end.
inline std::uint64_t VegeUtan(std::size_t db) {
  return db >= BlokkHossz ? 0 : ~std::uint64_t{0} << db;
}
#endif

} // namespace

[[gnu::noinline, gnu::flatten]] const char *
SorOlvasasSkalar(const char *sor, const char *vege, const char *olvashato,
                 Statusz &sf, Vasarlo &df) {
  return SorOlvasas(sor, vege, olvashato, sf, df);
}

// Hot: run for every line (see Jelentes.cpp).
[[gnu::hot, gnu::flatten]] const char *
SorOlvasasBlokkos(const char *sor, const char *vege, const char *olvashato,
                  Statusz &sf, Vasarlo &df) {
#if defined(NAPI_JELENTES_BLOKK_SSE2) || defined(NAPI_JELENTES_BLOKK_NEON)
  // A line of up to 127 bytes and its end, when all 128 bytes may be read
  // (a line of the usual kind); any other by the scalar reader.
  const auto olvashato_db = static_cast<std::size_t>(olvashato - sor);
  const auto db = static_cast<std::size_t>(vege - sor);
  if (olvashato_db >= BlokkHossz) {
    const BlokkMaszk m = BlokkMaszkok(sor);
    const std::uint64_t veg = m.lf | VegeUtan(db);
    if (veg != 0)
      return RovidSorOlvasas(sor, vege, olvashato, {m.elvalaszto, 0},
                             std::countr_zero(veg), sf, df);
    if (olvashato_db >= 2 * BlokkHossz) {
      const BlokkMaszk m2 = BlokkMaszkok(sor + BlokkHossz);
      const std::uint64_t veg2 = m2.lf | VegeUtan(db - BlokkHossz);
      if (veg2 != 0)
        return RovidSorOlvasas(sor, vege, olvashato,
                               {m.elvalaszto, m2.elvalaszto},
                               64 + std::countr_zero(veg2), sf, df);
    }
  }
  return SorOlvasasSkalar(sor, vege, olvashato, sf, df);
#else
  return SorOlvasas(sor, vege, olvashato, sf, df);
#endif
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
