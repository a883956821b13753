// Writing a quantity with six significant digits, as the report shows it.

#include "Szamiras.h"

#include "Tizhatvany.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Significant digits of a positive finite nonzero float rounded to 6 places,
// with trailing zeros dropped, and the decimal exponent of that rounded
// value, which reads d1.d2d3... times ten to the power kitevo.
struct Jegyek {
  char jegy[6];
  int db;
  int kitevo;
};

// Reads the digits and exponent of to_chars' scientific form "d.ddde+XX".
void Szetszed(const char *p, const char *vege, Jegyek &j) {
  j.db = 0;
  for (; *p != 'e'; ++p)
    if (*p != '.')
      j.jegy[j.db++] = *p;
  ++p;
  bool neg = *p == '-';
  ++p;
  int e = 0;
  std::from_chars(p, vege, e);
  j.kitevo = neg ? -e : e;
  while (j.db > 1 && j.jegy[j.db - 1] == '0')
    --j.db;
}

// The magnitudes 2^-17 <= x < 2^40, exactly with integers alone: beyond the
// straight path's range (below), these are a big shop's total and the
// tiniest quantities, rare, but three to four times faster so than by
// to_chars. x is an integer m < 2^24 times a power of two, so x * 10^k is a
// quotient of two 64-bit integers for every k that leaves six digits before
// the point, and rounding that quotient to an integer, ties to even, is
// exact. False for a magnitude out of that range.
bool EgeszHatJegy(float x, Jegyek &j) {
  std::uint32_t bitek = std::bit_cast<std::uint32_t>(x);
  int e = static_cast<int>(bitek >> 23) - 150; // x = m * 2^e
  int kettes = e + 23;                         // floor(log2(x)) for normal x
  if (kettes < -17 || kettes >= 40)            // subnormals too
    return false;
  std::uint64_t m = (bitek & 0x7fffffu) | 0x800000u;

  // x * 10^k = szamlalo / nevezo; the quotient's integer part has six
  // digits for the right k. 1233 / 4096 is log10(2) closely enough that
  // the first guess is the right k or one too large.
  int k = 5 - ((kettes * 1233) >> 12);
  std::uint64_t szamlalo, nevezo, q;
  for (;;) {
    if (k < -7 || k > 11)
      return false;
    if (k >= 0) {
      szamlalo = m * TizHatvany[k];    // below 2^24 * 10^11 < 2^61
      nevezo = std::uint64_t{1} << -e; // k >= 0 means x < 2^23, so e < 0
      q = szamlalo >> -e;
    } else {
      if (e >= 0) {
        szamlalo = m << e; // below 2^40
        nevezo = TizHatvany[-k];
      } else {
        szamlalo = m;
        nevezo = TizHatvany[-k] << -e;
      }
      q = szamlalo / nevezo;
    }
    if (q >= 1000000)
      --k;
    else if (q < 100000)
      ++k;
    else
      break;
  }
  std::uint64_t maradek = szamlalo - q * nevezo;
  if (2 * maradek > nevezo || (2 * maradek == nevezo && (q & 1) != 0))
    ++q;
  j.kitevo = 5 - k;
  if (q == 1000000) {
    q = 100000; // rounded up to the next power of ten
    ++j.kitevo;
  }
  for (int i = 5; i >= 0; --i) {
    j.jegy[i] = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  j.db = 6;
  while (j.db > 1 && j.jegy[j.db - 1] == '0')
    --j.db;
  return true;
}

// The digits are written into j rather than returned: a returned Jegyek
// went through the stack, read back whole right after it had been written
// byte by byte, which the processor cannot forward and waits for.
void HatJegy(float x, Jegyek &j) {
  if (EgeszHatJegy(x, j))
    return;
  // Exact: the float widened to double is the exact value, and to_chars
  // with a precision rounds that exactly, ties to even. (Trying the
  // shortest digits first, enough when there are at most six, made the
  // floats that come here slower, not faster: most need the exact digits.)
  char tmp[32];
  auto r = std::to_chars(tmp, tmp + sizeof tmp, static_cast<double>(x),
                         std::chars_format::scientific, 5);
  Szetszed(tmp, r.ptr, j);
}

// The general path: any positive finite nonzero x, its digits from HatJegy.
char *AltalanosIr(char *hova, float x, int kitevo_jegyek) {
  Jegyek j;
  HatJegy(x, j);
  if (j.kitevo < -4 || j.kitevo >= 6) {
    *hova++ = j.jegy[0];
    if (j.db > 1) {
      *hova++ = '.';
      std::memcpy(hova, j.jegy + 1, j.db - 1);
      hova += j.db - 1;
    }
    *hova++ = 'e';
    *hova++ = j.kitevo < 0 ? '-' : '+';
    int k = std::abs(j.kitevo);
    int jegyszam = k >= 100 ? 3 : k >= 10 ? 2 : 1;
    for (int i = kitevo_jegyek; i > jegyszam; --i)
      *hova++ = '0';
    return std::to_chars(hova, hova + 3, k).ptr;
  }
  if (j.kitevo >= 0) {
    // Integer part: kitevo + 1 digits, padded with zeros past the last
    // significant one.
    int egesz = j.kitevo + 1;
    for (int i = 0; i < egesz; ++i)
      *hova++ = i < j.db ? j.jegy[i] : '0';
    if (j.db > egesz) {
      *hova++ = '.';
      std::memcpy(hova, j.jegy + egesz, j.db - egesz);
      hova += j.db - egesz;
    }
    return hova;
  }
  *hova++ = '0';
  *hova++ = '.';
  for (int i = -1; i > j.kitevo; --i)
    *hova++ = '0';
  std::memcpy(hova, j.jegy, j.db);
  return hova + j.db;
}

// NaN, the infinities and the zeros, written whole.
char *KulonlegesIr(char *hova, float x) {
  if (std::isnan(x)) {
    std::memcpy(hova, "nan", 3);
    return hova + 3;
  }
  if (std::signbit(x))
    *hova++ = '-';
  if (std::isinf(x)) {
    std::memcpy(hova, "inf", 3);
    return hova + 3;
  }
  *hova++ = '0';
  return hova;
}

// ------------------------------------------------------------ straight path
//
// The quantities and totals of a report are nearly all between 2^-14 and
// 2^20. Those take a path without loops: the six digits from one exact
// integer division, written two at a time from a table, the trailing zeros
// counted with one bit scan, the point and the exponent put in place with
// shifts, and the whole stored with a few overlapping stores.

// The straight path's range as bit patterns of positive floats, whole
// binades: biased exponents 113 (2^-14) to 146 (2^19 to just under 2^20).
constexpr auto EgyenesAlso = std::bit_cast<std::uint32_t>(EgyenesUtAlso);
constexpr auto EgyenesFelso = std::bit_cast<std::uint32_t>(EgyenesUtFelso);
static_assert(EgyenesAlso % 0x800000 == 0 && EgyenesFelso % 0x800000 == 0);
constexpr int ElsoSav = EgyenesAlso >> 23;
constexpr int SavDb = (EgyenesFelso >> 23) - ElsoSav;
// The bounds worked out below (s at most 37, decimal exponents -5 to 6)
// are this range's.
static_assert(ElsoSav == 113 && SavDb == 34);

// The bytes of s as a word that memcpy stores in the same order on a
// little-endian machine.
constexpr std::uint64_t Szo(std::string_view s) {
  std::uint64_t w = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    w |= std::uint64_t{static_cast<unsigned char>(s[i])} << (8 * i);
  return w;
}

// Where a binade's 6-digit decimal exponent steps up. A value rounds to
// 10^(d+1) from 9.999995 * 10^d on (the tie 999999.5 goes to the even
// 1000000), and these steps lie a factor of 10 apart, so a binade, a factor
// of 2, holds at most one. kitevo is the exponent of the binade's first
// float, hatar the first bit pattern whose exponent is kitevo + 1, or the
// next binade's first when there is none in this one.
struct Sav {
  std::uint32_t hatar;
  int kitevo;
};

// Worked out while compiling, with integers alone: a float of binade e is
// m / 2^s with 2^23 <= m < 2^24 and s = 150 - e, so it reaches
// 9.999995 * 10^d when m * 10^(6-d) >= 9999995 * 2^s. Both sides stay
// below 2^61 for d from -5 to 5 and s up to 37; 9.999995 * 10^-6 lies
// below the whole range, so no binade starts under exponent -5.
constexpr std::array<Sav, SavDb> Savok = [] {
  std::array<Sav, SavDb> t{};
  for (int i = 0; i < SavDb; ++i) {
    const int e = ElsoSav + i;
    const std::uint64_t kuszob = std::uint64_t{9999995} << (150 - e);
    t[i] = {static_cast<std::uint32_t>(e + 1) << 23, -5};
    for (int d = -5; d <= 5; ++d) {
      const std::uint64_t tiz = TizHatvany[6 - d];
      const std::uint64_t m = (kuszob + tiz - 1) / tiz; // least m reaching it
      if (m <= 0x800000)
        t[i].kitevo = d + 1;
      else if (m < 0x1000000)
        t[i].hatar = (static_cast<std::uint32_t>(e) << 23) |
                     static_cast<std::uint32_t>(m - 0x800000);
    }
  }
  return t;
}();
static_assert(Savok.front().kitevo == -5 && Savok.back().kitevo == 5);
static_assert(Savok.back().hatar == 0x497423f8u, "999999.5 is the top step");

// A positive float rounded to 6 significant digits: egesz * 10^(kitevo-5),
// 100000 <= egesz <= 999999.
struct Kerekitett {
  std::uint32_t egesz;
  int kitevo;
};

// The rounding of x = m / 2^s, its bit pattern in the straight path's
// range. The binade's step gives the exponent of the rounded value first,
// so x * 10^(6-kitevo) lies in [999999.5, 9999995): seven digits before the
// point, six once rounded, never 1000000. That product times 2^s,
// szorzat = m * 10^(6-kitevo), is below 10^7 * 2^37 < 2^61: exact in 64
// bits. Its quotient by 10 * 2^s is the six digits cut short (het, the
// seven digits before the point, divided by ten), and the remainder, set
// against half the divisor, 5 * 2^s, rounds them exactly, a tie to the even
// quotient.
Kerekitett EgyenesHatJegy(std::uint32_t bitek) {
  const int e = static_cast<int>(bitek >> 23);
  const Sav &sav = Savok[e - ElsoSav];
  const int kitevo = sav.kitevo + (bitek >= sav.hatar);
  const int s = 150 - e;
  const std::uint64_t m = (bitek & 0x7fffffu) | 0x800000u;
  const std::uint64_t szorzat = m * TizHatvany[6 - kitevo];
  const auto het = static_cast<std::uint32_t>(szorzat >> s); // below 10^7
  const std::uint32_t q = het / 10;
  const std::uint64_t maradek = szorzat - (std::uint64_t{q * 10} << s);
  const std::uint64_t fel = std::uint64_t{5} << s;
  return {q + (maradek + (q & 1) > fel), kitevo};
}

// "00", "01", ... "99": the two digits of 0 to 99.
constexpr std::array<char, 200> KetJegy = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

std::uint64_t KetJegySzo(std::uint32_t i) {
  std::uint16_t w;
  std::memcpy(&w, KetJegy.data() + 2 * i, 2);
  return w;
}

// The six digits of 100000 <= q <= 999999 as characters in bytes 0 to 5,
// the first digit in byte 0; bytes 6 and 7 hold zero.
std::uint64_t HatJegySzo(std::uint32_t q) {
  const std::uint32_t eleje = q / 10000;
  const std::uint32_t tobbi = q - eleje * 10000;
  const std::uint32_t kozepe = tobbi / 100;
  const std::uint32_t vege = tobbi - kozepe * 100;
  return KetJegySzo(eleje) | KetJegySzo(kozepe) << 16 | KetJegySzo(vege) << 32;
}

// How many digits there are up to the last that is not 0. Less '0' in
// every byte, a digit's byte holds its value, without borrows since none is
// below '0', and the leading zero bits end at the last nonzero digit's
// byte. The first digit is never 0; the lowest bit, set, tells the compiler
// that the word is never zero, which a bit scan cannot take.
int ErtekesJegyek(std::uint64_t jegyek) {
  const auto nulla_bitek =
      static_cast<unsigned>(std::countl_zero((jegyek - Szo("000000")) | 1));
  return static_cast<int>(8 - nulla_bitek / 8);
}

std::uint64_t AlsoBajtok(std::uint64_t w, int db) {
  return w & ((std::uint64_t{1} << (8 * db)) - 1);
}

template <typename T> void Tarol(char *hova, std::uint64_t w) {
  const auto t = static_cast<T>(w);
  std::memcpy(hova, &t, sizeof t);
}

// Stores bytes 0 to n - 1 (1 <= n < 16) of eleje (bytes 0 to 7) and
// folytatas (8 to 15), and returns the end of them: all sixteen bytes are
// stored, the ones behind the returned end being room that SzamIr's caller
// gave it (SzamIrasHossz) and writes over next. Stores of the size that n
// asks for would branch on n, which goes either way from line to line.
char *BajtokIr(char *hova, std::uint64_t eleje, std::uint64_t folytatas,
               int n) {
  Tarol<std::uint64_t>(hova, eleje);
  Tarol<std::uint64_t>(hova + 8, folytatas);
  return hova + n;
}

// Plain form from 1 to 999999: kitevo + 1 digits in front of the point, the
// zeros among them included, and the point only if significant digits
// follow it.
char *EgeszIr(char *hova, std::uint64_t jegyek, int db, int kitevo) {
  const int egesz = kitevo + 1;
  const std::uint64_t szo = AlsoBajtok(jegyek, egesz) |
                            std::uint64_t{'.'} << (8 * egesz) |
                            jegyek >> (8 * egesz) << (8 * (egesz + 1));
  return BajtokIr(hova, szo, 0, db > egesz ? db + 1 : egesz);
}

// Plain form from 0.0001 to 0.999999: "0." and -kitevo - 1 zeros in front of
// the significant digits.
char *TortIr(char *hova, std::uint64_t jegyek, int db, int kitevo) {
  const int elotag = 1 - kitevo; // "0." to "0.000"
  const std::uint64_t eleje =
      AlsoBajtok(Szo("0.000"), elotag) | jegyek << (8 * elotag);
  return BajtokIr(hova, eleje, jegyek >> (64 - 8 * elotag), elotag + db);
}

// Exponent form for the range's two exponents that need it, -5 and 6, with
// two or three exponent digits: the first digit, the point and the other
// significant digits if there are any, then the exponent.
char *KitevosIr(char *hova, std::uint64_t jegyek, int db, int kitevo,
                int kitevo_jegyek) {
  static constexpr std::uint64_t Vegek[2][2] = {{Szo("e-05"), Szo("e+06")},
                                                {Szo("e-005"), Szo("e+006")}};
  const std::uint64_t veg = Vegek[kitevo_jegyek - 2][kitevo > 0];
  const int elol = db > 1 ? db + 1 : 1;
  const std::uint64_t mantissza = AlsoBajtok(
      (jegyek & 0xff) | std::uint64_t{'.'} << 8 | (jegyek >> 8) << 16, elol);
  return BajtokIr(hova, mantissza | veg << (8 * elol), veg >> (64 - 8 * elol),
                  elol + 2 + kitevo_jegyek);
}

// Writes x, whose bit pattern bitek is positive and in the straight path's
// range, and returns the end; writes nothing and returns nullptr for an
// exponent form with other than two or three exponent digits.
char *EgyenesIr(char *hova, std::uint32_t bitek, int kitevo_jegyek) {
  const Kerekitett k = EgyenesHatJegy(bitek);
  const std::uint64_t jegyek = HatJegySzo(k.egesz);
  const int db = ErtekesJegyek(jegyek);
  if (k.kitevo >= 0 && k.kitevo < 6)
    return EgeszIr(hova, jegyek, db, k.kitevo);
  if (k.kitevo >= -4 && k.kitevo < 0)
    return TortIr(hova, jegyek, db, k.kitevo);
  if (kitevo_jegyek != 2 && kitevo_jegyek != 3)
    return nullptr;
  return KitevosIr(hova, jegyek, db, k.kitevo, kitevo_jegyek);
}

// What SzamIr and SzamIrAltalanos share: the special values, the sign, then
// the straight path when egyenes and it takes x, else the general one. A
// template, so that each of the two is compiled whole, as if written out:
// SzamIr runs for every line, and a call or a test of egyenes there would
// cost it. The straight path's magnitudes are tested first, on the bits
// alone: they are finite and nonzero, so that only the sign is left to
// write, and that without a branch, as a '-' that the first digit
// overwrites when x is positive. Its words are stored with memcpy, byte 0
// first, which is the order of a little-endian machine; on any other the
// general path writes everything.
template <bool egyenes> char *Iras(char *hova, float x, int kitevo_jegyek) {
  if constexpr (egyenes && std::endian::native == std::endian::little) {
    const auto bitek = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t abszolut = bitek & 0x7fffffffu;
    if (abszolut - EgyenesAlso < EgyenesFelso - EgyenesAlso) {
      *hova = '-';
      hova += bitek >> 31;
      if (char *vege = EgyenesIr(hova, abszolut, kitevo_jegyek))
        return vege;
      return AltalanosIr(hova, std::fabs(x), kitevo_jegyek);
    }
  }
  if (!std::isfinite(x) || x == 0.0f)
    return KulonlegesIr(hova, x);
  if (std::signbit(x)) {
    *hova++ = '-';
    x = -x;
  }
  return AltalanosIr(hova, x, kitevo_jegyek);
}

} // namespace

int KitevoJegyek() {
  const char *v = std::getenv("PRINTF_EXPONENT_DIGITS");
  return v != nullptr && (v[0] == '0' || v[0] == '1' || v[0] == '2') ? 2 : 3;
}

// Hot: run for every line (see Jelentes.cpp).
[[gnu::hot]] char *SzamIr(char *hova, float x, int kitevo_jegyek) {
  return Iras<true>(hova, x, kitevo_jegyek);
}

char *SzamIrAltalanos(char *hova, float x, int kitevo_jegyek) {
  return Iras<false>(hova, x, kitevo_jegyek);
}
