// The general reading of a quantity: any run the inline paths of
// Mennyiseg.h leave, exponents and long digit runs included.

#include "Mennyiseg.h"

#include "Szavak.h"
#include "Tizhatvany.h"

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

// Stops an absurd written exponent from overflowing. It must stay far beyond
// any count of digits that a line can hold, since a long digit run shifts
// the value by its length: 1 and a million zeros, e-1000050, is 1e-50.
constexpr std::int64_t KitevoKorlat = std::int64_t{1} << 58;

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

} // namespace

MennyisegOlvasas MennyisegAltalanos(const char *p, const char *vege,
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
  while (p != vege && MennyisegJegy(*p))
    jegy(*p++, false);
  if (p != vege && *p == '.') {
    ++p;
    while (p != vege && MennyisegJegy(*p))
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
    if (p == vege || !MennyisegJegy(*p)) {
      ertek = 0.0f; // an exponent mark without digits
      return {p, false};
    }
    std::int64_t e = 0;
    for (; p != vege && MennyisegJegy(*p); ++p)
      if (e < KitevoKorlat)
        e = e * 10 + (*p - '0');
    kitevo += eneg ? -e : e;
  }

  // Fast path: m has at most 7 digits, so it and 10^|kitevo| are exact
  // floats (see TizHatvany), and one IEEE multiplication or division rounds
  // their product or quotient correctly.
  if (pontos && jegyek <= 7 && kitevo >= -10 && kitevo <= 10) {
    float f = static_cast<float>(m);
    const auto tiz =
        static_cast<float>(TizHatvany[kitevo < 0 ? -kitevo : kitevo]);
    f = kitevo < 0 ? f / tiz : f * tiz;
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
