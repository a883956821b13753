// Reading a quantity, the number that follows a product name.
#pragma once

#include "Nyolcbajt.h"
#include "Szavak.h"
#include "Tizhatvany.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// Where the reading stopped, and whether it found a number there.
struct MennyisegOlvasas {
  const char *vege; // the first byte not taken: the next word begins here
  bool rendben;     // false: the rest of the line is not read
};

// Reads the quantity that begins at p, in [p, vege): the longest run of an
// optional sign, decimal digits with at most one decimal point and, after
// at least one digit, an exponent (e or E, an optional sign, digits), rounded
// to the nearest float, ties to even. A byte that cannot continue the run
// ends it, a line end included, so vege may lie beyond the line.
//
// ertek is always written. A run that is empty or incomplete (a lone sign or
// point, an exponent mark without digits) gives 0, and a value beyond the
// float range the largest finite float of its sign; both end the line's
// pairs (rendben is false). A value too small for a float is rounded like any
// other, to a subnormal or to zero, and reading goes on.
//
// The entry to the grammar: the fast paths below and the general reading
// (MennyisegAltalanos) are reached only through it or, for a word whose end
// is known, MennyisegEgeszSzo; each gives what the general reading would.
// The usual quantity is read inline, in the caller's loop: a call for each
// costs about as much as reading it.
inline MennyisegOlvasas MennyisegSzo(const char *p, const char *vege,
                                     float &ertek);

// The same with the separators in front of the run skipped first.
inline MennyisegOlvasas MennyisegOlvas(const char *p, const char *vege,
                                       float &ertek) {
  return MennyisegSzo(ElvalasztoUtan(p, vege), vege, ertek);
}

// Any run, p at its first byte behind the sign: what the inline paths leave.
MennyisegOlvasas MennyisegAltalanos(const char *p, const char *vege,
                                    bool negativ, float &ertek);

inline bool MennyisegJegy(char c) { return c >= '0' && c <= '9'; }

// 10^-t as the nearest double: 1 / 10^t, a quotient of exact doubles,
// rounded correctly. For a digit run m < 10^7 with t <= 7 places,
// m * 10^-t in double lies within 2^-52 of m / 10^t, while m / 10^t lies
// at least 2^-48 (relative) away from every midpoint between two floats
// (its denominator is at most 10^7, a midpoint's numerator has 25 bits):
// rounded to float, the product gives the correctly rounded quotient, as
// the float division did, with a multiplication's latency instead of a
// division's. Checked for every such m and t.
inline constexpr std::array<double, 8> TizedHatvany = [] {
  std::array<double, 8> t{};
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = 1.0 / static_cast<double>(TizHatvany[i]);
  return t;
}();
static_assert(TizedHatvany[1] == 1e-1 && TizedHatvany[7] == 1e-7);

// A run of the usual kind: its digits without the point as an integer,
// and the number of digits after the point.
struct RovidSzam {
  std::uint32_t jegyek;
  int tizedes;
  const char *vege; // the first byte behind the run

  // Its value, rounded correctly as told at TizedHatvany.
  float Ertek() const {
    return static_cast<float>(static_cast<double>(jegyek) *
                              TizedHatvany[tizedes]);
  }
};

// Digits become their values 0 to 9 in t, the bytes xor 0x30; the high bit
// of each byte of t that was no digit is set in the result (0x76 + 10 is
// 0x80).
inline std::uint64_t NemJegyek(std::uint64_t t) {
  return (((t & ~BajtFelsok) + 0x76 * BajtEgyesek) | t) & BajtFelsok;
}

// The value of db digits (1 <= db <= 7) whose values 0 to 9 stand in the
// low db bytes of jegyek, the first digit lowest; the bytes above may hold
// anything. The digits go to the top bytes: the bytes below are leading
// zeros and whatever stood above them falls off. Then pairs, then fours of
// digits are joined by multiplications, with no loop per digit.
inline std::uint32_t JegyekErteke(std::uint64_t jegyek, int db) {
  std::uint64_t v = jegyek << (8 * (8 - db));
  v = v * 10 + (v >> 8);
  constexpr std::uint64_t Maszk = 0x000000ff000000ffu;
  v = ((v & Maszk) * (100 + (std::uint64_t{1000000} << 32)) +
       ((v >> 16) & Maszk) * (1 + (std::uint64_t{10000} << 32))) >>
      32;
  return static_cast<std::uint32_t>(v);
}

// The usual quantity, as written on a receipt: at most 7 digits in all, at
// most one point, no exponent. Its digits make an integer below 10^7 and
// its places a power of ten up to 10^7, and their quotient is rounded
// correctly as told at TizedHatvany. False for any other run, which the
// general reading then takes.
//
// This one looks at the eight bytes at p together, which must all be
// readable; they may run past the end of the line, since the run ends at the
// first byte that cannot continue it and what lies behind that is not used.
// The run's length and its point come from bit masks rather than from a loop
// per digit, whose exit the processor cannot foresee.
inline bool RovidSzamSzo(const char *p, RovidSzam &r) {
  const std::uint64_t t = NyolcBajt(p) ^ (0x30 * BajtEgyesek);
  const std::uint64_t nemjegy = NemJegyek(t);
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
  r = {JegyekErteke(jegyek, db), tizedes, p + hossz};
  return true;
}

// The same for a word whose length is known, n bytes at p (1 <= n <= 8, and
// the eight bytes at p readable): true when the whole word is a run of the
// usual kind, unsigned, which is then where the run ends. Digits and at most
// one point are checked in the n bytes at once, and the point's place is
// worked out from the bits, with no branch on whether there is one: that is
// no pattern the processor could learn, as quantities with and without a
// point come in any order. Little-endian only (MennyisegEgeszSzo calls it
// only there). False for anything else, which MennyisegSzo then reads.
inline bool RovidSzamSzoban(const char *p, int n, RovidSzam &r) {
  const std::uint64_t szoban = ~std::uint64_t{0} >> (64 - 8 * n);
  const std::uint64_t t = (NyolcBajt(p) ^ (0x30 * BajtEgyesek)) & szoban;
  const std::uint64_t nemjegy = NemJegyek(t) & szoban;
  // One byte that is no digit at most, and that one a point ('.' ^ 0x30):
  // its byte of t, picked out by the mask of its high bit, is 0x1e, and with
  // no such byte both sides are 0.
  const std::uint64_t pont_bajt = (nemjegy >> 7) * 0xff;
  const bool van_pont = nemjegy != 0;
  const int db = n - van_pont;
  if ((nemjegy & (nemjegy - 1)) != 0 ||
      (t & pont_bajt) != ((0x1e * BajtEgyesek) & pont_bajt) ||
      static_cast<unsigned>(db - 1) >= 7)
    return false;
  // The bytes before the point, all of them when there is none (the bits
  // below the point's high bit, less its own seven); the digits behind it
  // are moved down a byte, over it. Its place counts the places behind it;
  // with no point the places are cut to 0. The top bit, set, keeps the bit
  // scan from the test for zero that it would make otherwise.
  const std::uint64_t elotte = (nemjegy - 1) >> 7;
  const std::uint64_t jegyek = (t & elotte) | ((t >> 8) & ~elotte);
  const int pont = std::countr_zero(nemjegy | std::uint64_t{1} << 63) / 8;
  const int tizedes = (n - 1 - pont) & -static_cast<int>(van_pont);
  r = {JegyekErteke(jegyek, db), tizedes, p + n};
  return true;
}

// The same from the word's bit masks, bit i for its byte i: nemjegy has the
// bytes that are no digit, pont the points; their bits from n on may be
// anything. The word is checked from the bits alone, and its digits are
// joined from the eight bytes at p (all readable) as above.
inline bool RovidSzamBitekbol(const char *p, int n, std::uint64_t nemjegy,
                              std::uint64_t pont, RovidSzam &r) {
  nemjegy &= (std::uint64_t{1} << n) - 1;
  const bool van_pont = nemjegy != 0;
  const int db = n - van_pont;
  if ((nemjegy & (nemjegy - 1)) != 0 || (nemjegy & ~pont) != 0 ||
      static_cast<unsigned>(db - 1) >= 7)
    return false;
  // The point's place, 8 with none; the bytes before it (all eight with
  // none: two shifts by 32, no shift by 64) keep their place, the digits
  // behind it move down a byte, over it.
  const int hely = std::countr_zero(nemjegy | std::uint64_t{1} << 8);
  const std::uint64_t elotte = ~(~std::uint64_t{0} << (4 * hely) << (4 * hely));
  const std::uint64_t t = NyolcBajt(p) ^ (0x30 * BajtEgyesek);
  const std::uint64_t jegyek = (t & elotte) | ((t >> 8) & ~elotte);
  const int tizedes = (n - 1 - hely) & -static_cast<int>(van_pont);
  r = {JegyekErteke(jegyek, db), tizedes, p + n};
  return true;
}

// The same for a run near the end of the line, one byte at a time.
inline bool RovidSzamBajtok(const char *p, const char *vege, RovidSzam &r) {
  std::uint32_t jegyek = 0;
  int db = 0;
  while (p != vege && MennyisegJegy(*p) && db < 8) {
    jegyek = jegyek * 10 + static_cast<std::uint32_t>(*p++ - '0');
    ++db;
  }
  int tizedes = 0;
  if (p != vege && *p == '.') {
    ++p;
    while (p != vege && MennyisegJegy(*p) && db < 8) {
      jegyek = jegyek * 10 + static_cast<std::uint32_t>(*p++ - '0');
      ++db;
      ++tizedes;
    }
  }
  if (db == 0 || db > 7 ||
      (p != vege && (MennyisegJegy(*p) || *p == 'e' || *p == 'E')))
    return false;
  r = {jegyek, tizedes, p};
  return true;
}

inline MennyisegOlvasas MennyisegSzo(const char *p, const char *vege,
                                     float &ertek) {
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
    const float f = r.Ertek();
    ertek = negativ ? -f : f;
    return {r.vege, true};
  }
  return MennyisegAltalanos(p, vege, negativ, ertek);
}

// The quantity when it is the whole word of n bytes at p (n >= 1), of at
// most 8 bytes and of the usual kind, unsigned: true, with ertek what
// MennyisegSzo gives for it. False for any other word, which MennyisegSzo then
// reads from p. The bytes up to olvashato may be read. For a caller that knows
// where the word ends (the block reader): the word's bytes are checked at once,
// with no search for the run's end, and the caller's loop goes on with no
// question of where the run stopped.
inline bool MennyisegEgeszSzo(const char *p, int n, const char *olvashato,
                              float &ertek) {
  if constexpr (std::endian::native == std::endian::little) {
    RovidSzam r;
    if (n <= 8 && olvashato - p >= 8 && RovidSzamSzoban(p, n, r)) {
      ertek = r.Ertek();
      return true;
    }
  }
  return false;
}
