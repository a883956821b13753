#include "Szamiras.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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

constexpr std::uint64_t TizHatvany[] = {
    1,       10,       100,       1000,       10000,       100000,
    1000000, 10000000, 100000000, 1000000000, 10000000000, 100000000000};

// The usual magnitudes, 2^-17 <= x < 2^40, exactly with integers alone. x is
// an integer m < 2^24 times a power of two, so x * 10^k is a quotient of two
// 64-bit integers for every k that leaves six digits before the point, and
// rounding that quotient to an integer, ties to even, is exact. False for a
// magnitude out of that range.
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
    if (jegy <= 6) {
      Szetszed(tmp, r.ptr, j);
      return;
    }
  }
  // Exact: the float widened to double is the exact value, and to_chars
  // with a precision rounds that exactly, ties to even.
  auto r = std::to_chars(tmp, tmp + sizeof tmp, static_cast<double>(x),
                         std::chars_format::scientific, 5);
  Szetszed(tmp, r.ptr, j);
}

} // namespace

int KitevoJegyek() {
  const char *v = std::getenv("PRINTF_EXPONENT_DIGITS");
  return v != nullptr && (v[0] == '0' || v[0] == '1' || v[0] == '2') ? 2 : 3;
}

char *SzamIr(char *hova, float x, int kitevo_jegyek) {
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
