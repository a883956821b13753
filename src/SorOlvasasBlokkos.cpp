// Reading a customer line from the block masks, where the processor has
// them: a line of the usual kind in one or two blocks, its words found with
// bit scans.

#include "BlokkMaszk.h"
#include "Infile.h"
#include "Mennyiseg.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(NAPI_JELENTES_BLOKK_SSE2) || defined(NAPI_JELENTES_BLOKK_NEON)
namespace {

// The bits of 128 bytes: bytes 0 to 63 in also, 64 to 127 in felso.
struct Bitek {
  std::uint64_t also, felso;

  bool Ures() const { return (also | felso) == 0; }
  // The bits of bytes i to i + 7 (0 <= i < 128), bit 0 for byte i; those
  // from byte 128 on are 0.
  std::uint64_t Nyolc(int i) const {
    return i < 64 ? also >> i | (felso << 1 << (63 - i)) : felso >> (i - 64);
  }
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

// A line's word boundaries in order, by bit scans on the masks: each
// boundary where it is taken, no list of them made beforehand.
struct BitSorrend {
  Bitek maradek;

  explicit BitSorrend(Bitek hatarok) : maradek(hatarok) {}
  bool Ures() const { return maradek.Ures(); }
  int Kivesz() { return maradek.Kivesz(); }
};

// The same from a list of their places that a kernel has made at once.
template <int (*Helyek)(std::uint64_t, std::uint64_t, std::uint8_t *)>
struct HelySorrend {
  std::uint8_t hely[HelyekHossz];
  const std::uint8_t *p = hely, *vege;

  explicit HelySorrend(Bitek hatarok)
      : vege(hely + Helyek(hatarok.also, hatarok.felso, hely)) {}
  bool Ures() const { return p == vege; }
  int Kivesz() { return *p++; }
};

// A line whose end lies in the first blokkok blocks from its start, all
// readable: its words are taken from the block masks at once. hossz is where
// the line ends, its LF or vege; elvalaszto has the separators of the bytes
// before. The places of the words' first bytes and of the separators just
// behind them, a start and an end a word in line order, come from Sorrend:
// bit scans on the masks, or a list that a kernel made of them at once; a
// word costs a few instructions whatever its length and no branch waits on
// a byte. The blocks are
// copied into the record whole, a copy of a size known beforehand, and the
// words are viewed there at their places in the line. A quantity is read as
// always; when its run stops inside its word (5x), the rest of the line goes
// to the scalar reader.
// With Jegyekbol, the usual quantity's word is checked from the blocks'
// digit masks, nemjegy and pont, computed once for the line.
template <class Sorrend, bool Jegyekbol>
[[gnu::always_inline]] inline const char *
RovidSorOlvasas(const char *sor, const char *vege, const char *olvashato,
                Bitek elvalaszto, Bitek nemjegy, Bitek pont, int hossz,
                int blokkok, Statusz &sf, Vasarlo &df) {
  const char *const sor_vege = sor + hossz;
  // The bytes of the line's words: no separator, before the line's end.
  Bitek szo{~elvalaszto.also, 0};
  if (hossz < 64)
    szo.also &= (std::uint64_t{1} << hossz) - 1;
  else
    szo.felso = ~elvalaszto.felso & ((std::uint64_t{1} << (hossz - 64)) - 1);
  // Each byte's left neighbour in the line: a word begins where the byte
  // before is no word byte, and ends at the first byte that is none. A
  // byte is one or the other, never both, and the line's end is inside the
  // 128 bits, so the boundaries in order alternate, a start and its end.
  const Bitek elotte{szo.also << 1, szo.felso << 1 | szo.also >> 63};
  const Bitek hatarok{szo.also ^ elotte.also, szo.felso ^ elotte.felso};
  if (hatarok.Ures()) {
    sf = abnorm; // empty, or only whitespace
    return sor_vege;
  }
  char *const masolat = df.Sorhely(2 * BlokkHossz);
  std::memcpy(masolat, sor, BlokkHossz * static_cast<std::size_t>(blokkok));
  sf = norm;
  Sorrend hatar(hatarok);
  int eleje = hatar.Kivesz();
  int szo_vege = hatar.Kivesz();
  df.Nev = {masolat + eleje, static_cast<std::size_t>(szo_vege - eleje)};
  // After the name, a product and its quantity a pair. At most 64 words:
  // the lists never reach SokPar here.
  df.Termekek.clear();
  df.Mennyisegek.clear();
  while (!hatar.Ures()) {
    eleje = hatar.Kivesz();
    szo_vege = hatar.Kivesz();
    df.Termekek.emplace_back(masolat + eleje,
                             static_cast<std::size_t>(szo_vege - eleje));
    if (hatar.Ures()) {
      df.Mennyisegek.push_back(0.0f); // no quantity: 0 kg, and the line ends
      return sor_vege;
    }
    eleje = hatar.Kivesz();
    szo_vege = hatar.Kivesz();
    // The quantity's word is known: the usual one is read from it at once,
    // any other as always. It is read in the line, not in the copy just
    // written: eight bytes loaded across the copy's stores would wait for
    // them.
    const char *const szo_eleje = sor + eleje;
    if constexpr (Jegyekbol) {
      RovidSzam r;
      const int n = szo_vege - eleje;
      if (n <= 8 && olvashato - szo_eleje >= 8 &&
          RovidSzamBitekbol(szo_eleje, n, nemjegy.Nyolc(eleje),
                            pont.Nyolc(eleje), r)) {
        df.Mennyisegek.push_back(r.Ertek());
        continue;
      }
    } else if (float ertek; MennyisegEgeszSzo(szo_eleje, szo_vege - eleje,
                                              olvashato, ertek)) {
      df.Mennyisegek.push_back(ertek);
      continue;
    }
    float ftmp;
    const MennyisegOlvasas m = MennyisegSzo(szo_eleje, vege, ftmp);
    df.Mennyisegek.push_back(ftmp);
    if (!m.rendben)
      return sor_vege;
    if (m.vege != sor + szo_vege) {
      SorFolytatasSkalar(masolat + (m.vege - sor), masolat + hossz, df);
      return sor_vege;
    }
  }
  return sor_vege;
}

// The bits of the bytes from vege on, in the block that starts db bytes
// before vege: they count as a line end.
inline std::uint64_t VegeUtan(std::size_t db) {
  return db >= BlokkHossz ? 0 : ~std::uint64_t{0} << db;
}

// A line of up to 127 bytes and its end, when all 128 bytes may be read
// (a line of the usual kind), from the masks that Maszkok gives, its
// boundaries taken in the order of Sorrend; any other by the scalar reader.
// With Jegyek, the digit masks of the blocks too, from it.
// (Jegyekbol says whether Jegyek is given: a function's address compared
// with nullptr is no constant where the sanitizers instrument it.)
template <BlokkMaszk (*Maszkok)(const char *), class Sorrend,
          JegyMaszk (*Jegyek)(const char *), bool Jegyekbol>
[[gnu::always_inline]] inline const char *
SorOlvasasMaszkokbol(const char *sor, const char *vege, const char *olvashato,
                     Statusz &sf, Vasarlo &df) {
  const auto olvashato_db = static_cast<std::size_t>(olvashato - sor);
  const auto db = static_cast<std::size_t>(vege - sor);
  if (olvashato_db >= BlokkHossz) {
    const BlokkMaszk m = Maszkok(sor);
    const std::uint64_t veg = m.lf | VegeUtan(db);
    JegyMaszk j{0, 0};
    if constexpr (Jegyekbol)
      j = Jegyek(sor);
    if (veg != 0)
      return RovidSorOlvasas<Sorrend, Jegyekbol>(
          sor, vege, olvashato, {m.elvalaszto, 0}, {j.nemjegy, 0}, {j.pont, 0},
          std::countr_zero(veg), 1, sf, df);
    if (olvashato_db >= 2 * BlokkHossz) {
      const BlokkMaszk m2 = Maszkok(sor + BlokkHossz);
      const std::uint64_t veg2 = m2.lf | VegeUtan(db - BlokkHossz);
      JegyMaszk j2{0, 0};
      if constexpr (Jegyekbol)
        j2 = Jegyek(sor + BlokkHossz);
      if (veg2 != 0)
        return RovidSorOlvasas<Sorrend, Jegyekbol>(
            sor, vege, olvashato, {m.elvalaszto, m2.elvalaszto},
            {j.nemjegy, j2.nemjegy}, {j.pont, j2.pont},
            64 + std::countr_zero(veg2), 2, sf, df);
    }
  }
  return SorOlvasasSkalar(sor, vege, olvashato, sf, df);
}

} // namespace
#endif

// Hot: run for every line (see Jelentes.cpp).
[[gnu::hot, gnu::flatten]] const char *
SorOlvasasBlokkos(const char *sor, const char *vege, const char *olvashato,
                  Statusz &sf, Vasarlo &df) {
#if defined(NAPI_JELENTES_BLOKK_SSE2) || defined(NAPI_JELENTES_BLOKK_NEON)
  // No digit masks here: with 16-byte compares they cost a block more
  // instructions than checking each quantity's own bytes saves.
  return SorOlvasasMaszkokbol<BlokkMaszkok, BitSorrend, nullptr, false>(
      sor, vege, olvashato, sf, df);
#else
  return SorOlvasasSkalar(sor, vege, olvashato, sf, df);
#endif
}

#if defined(NAPI_JELENTES_BLOKK_AVX512)
namespace {
// The same with the AVX-512 kernels: the masks of a block in one load, and
// all the boundaries' places at once.
[[gnu::hot, gnu::flatten, gnu::target(NAPI_JELENTES_AVX512_CEL)]] const char *
SorOlvasasBlokkosAvx512(const char *sor, const char *vege,
                        const char *olvashato, Statusz &sf, Vasarlo &df) {
  return SorOlvasasMaszkokbol<BlokkMaszkokAvx512, HelySorrend<BitHelyekAvx512>,
                              JegyMaszkokAvx512, true>(sor, vege, olvashato, sf,
                                                       df);
}
} // namespace

const SorOlvasoFv SorOlvasasAvx512 =
    Avx512Van() ? SorOlvasasBlokkosAvx512 : nullptr;
#else
const SorOlvasoFv SorOlvasasAvx512 = nullptr;
#endif

// Both are set before main, and nothing reads a line before main.
const SorOlvasoFv SorOlvasasValasztott =
    SorOlvasasAvx512 != nullptr ? SorOlvasasAvx512 : SorOlvasasBlokkos;
