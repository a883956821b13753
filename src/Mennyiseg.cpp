#include "Mennyiseg.h"

#include "Szavak.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#if NAPI_JELENTES_FAST_FLOAT
#include <fast_float/fast_float.h>
#endif

namespace {

bool Szamjegy(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that a float holds exactly: 5^10 < 2^24.
constexpr float TizHatvany[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Stops an absurd written exponent from overflowing. It must stay far beyond
// any count of digits that a line can hold, since a long digit run shifts
// the value by its length: 1 and a million zeros, e-1000050, is 1e-50.
constexpr std::int64_t KitevoKorlat = std::int64_t{1} << 58;

// 10^-t as the nearest double. For a digit run m < 10^7 with t <= 7 places,
// m * 10^-t in double lies within 2^-52 of m / 10^t, while m / 10^t lies
// at least 2^-48 (relative) away from every midpoint between two floats
// (its denominator is at most 10^7, a midpoint's numerator has 25 bits):
// rounded to float, the product gives the correctly rounded quotient, as
// the float division did, with a multiplication's latency instead of a
// division's. Checked for every such m and t.
constexpr double TizedHatvany[] = {1e0,  1e-1, 1e-2, 1e-3,
                                   1e-4, 1e-5, 1e-6, 1e-7};

// A run of the usual kind: its digits without the point as an integer,
// and the number of digits after the point.
struct RovidSzam {
  std::uint32_t jegyek;
  int tizedes;
  const char *vege; // the first byte behind the run
};

// The usual quantity, as written on a receipt: at most 7 digits in all, at
// most one point, no exponent. Its digits make an integer below 10^7 and
// its places a power of ten up to 10^7, and their quotient is rounded
// correctly as told at TizedHatvany. False for any other run, which the
// general reading then takes.
//
// This one looks at the eight bytes at p together, which must all lie in
// the line: the run's length and its point come from bit masks rather than
// from a loop per digit, whose exit the processor cannot foresee.
bool RovidSzamSzo(const char *p, RovidSzam &r) {
  constexpr std::uint64_t Egyesek = 0x0101010101010101u;
  constexpr std::uint64_t Felsok = 0x8080808080808080u;
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  // Digits become their values 0 to 9; the high bit of each byte that
  // was no digit is set in nemjegy.
  std::uint64_t t = w ^ (0x30 * Egyesek);
  std::uint64_t nemjegy =
      (((t & ~Felsok) + 0x76 * Egyesek) | t) & Felsok; // 0x76 + 10 = 0x80
  if (nemjegy == 0)
    return false;                           // eight digits or more
  int elso = std::countr_zero(nemjegy) / 8; // digits before the point
  // With a point there the run goes on to the next byte that is no digit
  // (none in the eight bytes: masodik is 8). Both cases are worked out and
  // one is chosen: whether a quantity has a point is no pattern that the
  // processor could learn. pont is all ones with a point, else zero.
  int pont = -static_cast<int>(p[elso] == '.');
  int masodik = std::countr_zero(nemjegy & (nemjegy - 1)) / 8;
  int tizedes = (masodik - elso - 1) & pont;
  int hossz = elso + ((masodik - elso) & pont);
  std::uint64_t jegyek = t & ((std::uint64_t{1} << (8 * elso)) - 1);
  std::uint64_t tort = (t >> (8 * elso) >> 8) << (8 * elso); // over the point
  jegyek |= tort & static_cast<std::uint64_t>(static_cast<std::int64_t>(pont));
  int db = elso + tizedes;
  if (hossz == 8 || db == 0 || p[hossz] == 'e' || p[hossz] == 'E')
    return false;
  // The digits to the top bytes, the first digit lowest: the bytes below
  // are leading zeros and whatever followed the run falls off. Then pairs,
  // then fours of digits are joined by multiplications.
  std::uint64_t v = jegyek << (8 * (8 - db));
  v = v * 10 + (v >> 8);
  constexpr std::uint64_t Maszk = 0x000000ff000000ffu;
  v = ((v & Maszk) * (100 + (std::uint64_t{1000000} << 32)) +
       ((v >> 16) & Maszk) * (1 + (std::uint64_t{10000} << 32))) >>
      32;
  r = {static_cast<std::uint32_t>(v), tizedes, p + hossz};
  return true;
}

// The same for a run near the end of the line, one byte at a time.
bool RovidSzamBajtok(const char *p, const char *vege, RovidSzam &r) {
  std::uint32_t jegyek = 0;
  int db = 0;
  while (p != vege && Szamjegy(*p) && db < 8) {
    jegyek = jegyek * 10 + static_cast<std::uint32_t>(*p++ - '0');
    ++db;
  }
  int tizedes = 0;
  if (p != vege && *p == '.') {
    ++p;
    while (p != vege && Szamjegy(*p) && db < 8) {
      jegyek = jegyek * 10 + static_cast<std::uint32_t>(*p++ - '0');
      ++db;
      ++tizedes;
    }
  }
  if (db == 0 || db > 7 ||
      (p != vege && (Szamjegy(*p) || *p == 'e' || *p == 'E')))
    return false;
  r = {jegyek, tizedes, p};
  return true;
}

// The run [p, vege), digits with at most one point and an exponent, rounded
// correctly to the nearest float. result_out_of_range when it rounds to
// infinity or to zero from a nonzero value (f is then left to the caller).
std::errc KozelitoFloat(const char *p, const char *vege, float &f) {
#if NAPI_JELENTES_FAST_FLOAT
  // For a standard library without std::from_chars for float (libc++ before
  // version 20). fast_float gives infinity beyond the range and no error;
  // rounding to zero needs no mark, since the caller gives 0 then anyway.
  auto [hol, hiba] = fast_float::from_chars(p, vege, f);
  (void)hol;
  if (hiba == std::errc() && std::isinf(f))
    return std::errc::result_out_of_range;
  return hiba;
#else
  auto [hol, hiba] = std::from_chars(p, vege, f);
  (void)hol;
  return hiba;
#endif
}

// Any run, p at its first byte behind the sign. Kept out of line, so that
// the short paths above do not pay for its registers.
[[gnu::noinline]] MennyisegOlvasas Altalanos(const char *p, const char *vege,
                                             bool negativ, float &ertek) {
  const char *szam = p;
  // The value is m * 10^kitevo; m keeps the first 19 significant digits.
  std::uint64_t m = 0;
  int jegyek = 0;
  std::int64_t kitevo = 0;
  bool pontos = true; // no nonzero digit was dropped from m
  bool volt_jegy = false;
  auto jegy = [&](char c, bool tortresz) {
    volt_jegy = true;
    unsigned d = static_cast<unsigned>(c - '0');
    if (m == 0 && d == 0) {
      if (tortresz)
        --kitevo; // a leading zero after the point
    } else if (jegyek < 19) {
      m = m * 10 + d;
      ++jegyek;
      if (tortresz)
        --kitevo;
    } else {
      if (!tortresz)
        ++kitevo;
      pontos = pontos && d == 0;
    }
  };
  while (p != vege && Szamjegy(*p))
    jegy(*p++, false);
  if (p != vege && *p == '.') {
    ++p;
    while (p != vege && Szamjegy(*p))
      jegy(*p++, true);
  }
  if (!volt_jegy) {
    ertek = 0.0f;
    return {p, false};
  }
  if (p != vege && (*p == 'e' || *p == 'E')) {
    ++p;
    bool eneg = false;
    if (p != vege && (*p == '+' || *p == '-')) {
      eneg = *p == '-';
      ++p;
    }
    if (p == vege || !Szamjegy(*p)) {
      ertek = 0.0f; // an exponent mark without digits
      return {p, false};
    }
    std::int64_t e = 0;
    for (; p != vege && Szamjegy(*p); ++p)
      if (e < KitevoKorlat)
        e = e * 10 + (*p - '0');
    kitevo += eneg ? -e : e;
  }

  // Fast path: m has at most 7 digits, so it and 10^|kitevo| are exact
  // floats, and one IEEE multiplication or division rounds their product or
  // quotient correctly.
  if (pontos && jegyek <= 7 && kitevo >= -10 && kitevo <= 10) {
    float f = static_cast<float>(m);
    f = kitevo < 0 ? f / TizHatvany[-kitevo] : f * TizHatvany[kitevo];
    ertek = negativ ? -f : f;
    return {p, true};
  }

  float f = 0.0f;
  if (KozelitoFloat(szam, p, f) == std::errc::result_out_of_range) {
    // Either rounded to infinity or to zero; the position of the leading
    // digit tells which, as only magnitudes near 10^38 or 10^-45 get here.
    if (jegyek + kitevo > 0) {
      ertek = negativ ? -std::numeric_limits<float>::max()
                      : std::numeric_limits<float>::max();
      return {p, false};
    }
    f = 0.0f;
  }
  ertek = negativ ? -f : f;
  return {p, true};
}

} // namespace

MennyisegOlvasas MennyisegOlvas(const char *p, const char *vege, float &ertek) {
  p = ElvalasztoUtan(p, vege);
  bool negativ = false;
  if (p != vege && (*p == '+' || *p == '-')) {
    negativ = *p == '-';
    ++p;
  }
  RovidSzam r;
  bool rovid = std::endian::native == std::endian::little && vege - p >= 8
                   ? RovidSzamSzo(p, r)
                   : RovidSzamBajtok(p, vege, r);
  if (rovid) {
    float f = static_cast<float>(static_cast<double>(r.jegyek) *
                                 TizedHatvany[r.tizedes]);
    ertek = negativ ? -f : f;
    return {r.vege, true};
  }
  return Altalanos(p, vege, negativ, ertek);
}
