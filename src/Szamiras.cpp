#include "Szamiras.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
Jegyek Szetszed(const char *p, const char *vege) {
  Jegyek j{};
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
  return j;
}

Jegyek HatJegy(float x) {
  char tmp[32];
  // For a normal float the shortest digits that read back as x are, when
  // there are at most 6 of them, already x correctly rounded to 6 digits:
  // they lie within half an ulp of x, and 6-digit decimals are spaced wider
  // than an ulp (10^-6 relative against at most 2^-23). Subnormals have
  // coarser ulps, so they always take the exact path.
  if (std::isnormal(x)) {
    auto r =
        std::to_chars(tmp, tmp + sizeof tmp, x, std::chars_format::scientific);
    int jegy = 0;
    for (const char *p = tmp; *p != 'e'; ++p)
      jegy += *p != '.';
    if (jegy <= 6)
      return Szetszed(tmp, r.ptr);
  }
  // Exact: the float widened to double is the exact value, and to_chars
  // with a precision rounds that exactly, ties to even.
  auto r = std::to_chars(tmp, tmp + sizeof tmp, static_cast<double>(x),
                         std::chars_format::scientific, 5);
  return Szetszed(tmp, r.ptr);
}

int KitevoJegyek() {
  const char *v = std::getenv("PRINTF_EXPONENT_DIGITS");
  return v != nullptr && (v[0] == '0' || v[0] == '1' || v[0] == '2') ? 2 : 3;
}

} // namespace

char *SzamIr(char *hova, float x) {
  if (std::isnan(x)) {
    std::memcpy(hova, "nan", 3);
    return hova + 3;
  }
  if (std::signbit(x)) {
    *hova++ = '-';
    x = -x;
  }
  if (std::isinf(x)) {
    std::memcpy(hova, "inf", 3);
    return hova + 3;
  }
  if (x == 0.0f) {
    *hova++ = '0';
    return hova;
  }

  Jegyek j = HatJegy(x);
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
    for (int i = KitevoJegyek(); i > jegyszam; --i)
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
