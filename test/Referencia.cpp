/*
 * Works out expected results with the C library: strtof for reading a quantity, snprintf for
 * writing a float. The reader marks out the run of characters by hand and hands strtof only that
 * run; the writer reshapes what snprintf gave. Both conversions run while a CLocale object lives,
 * and its destructor puts the thread's earlier locale back.
 */
#include "Referencia.h"

#include "TesztSeged.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace {

// Switches the calling thread to the C locale for the life of the object, so
// that strtof and snprintf use a decimal point whatever the environment says.
#ifdef _WIN32
// Windows has no uselocale: setlocale, made to act on this thread only.
class CLocale {
public:
  // The per-thread mode comes first, so the switch to "C" stays within this thread. The old name
  // is copied, as a later setlocale may overwrite it.
  CLocale()
      : mod(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)),
        elozo(setlocale(LC_ALL, nullptr)) {
    setlocale(LC_ALL, "C");
  }
  ~CLocale() {
    setlocale(LC_ALL, elozo.c_str());
    _configthreadlocale(mod);
  }
  CLocale(const CLocale &) = delete;
  CLocale &operator=(const CLocale &) = delete;

protected:
  int mod;
  std::string elozo;
};
#else
class CLocale {
public:
  CLocale() : elozo(uselocale(Locale())) {}
  ~CLocale() { uselocale(elozo); }
  CLocale(const CLocale &) = delete;
  CLocale &operator=(const CLocale &) = delete;

protected:
  static locale_t Locale() {
    // Made once, on first use, and shared by all threads; never freed.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
  }
  locale_t elozo;
};
#endif

bool Jegy(char c) { return c >= '0' && c <= '9'; }

} // namespace

ReferenciaOlvasas ReferenciaMennyiseg(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && SimaElvalaszto(s[i]))
    ++i;
  const std::size_t kezdet = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    ++i;
  std::size_t jegyek = 0;
  bool pont = false;
  for (; i < s.size(); ++i) {
    if (Jegy(s[i]))
      ++jegyek;
    else if (s[i] == '.' && !pont)
      pont = true;
    else
      break;
  }
  bool teljes = jegyek > 0;
  if (teljes && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
      ++i;
    std::size_t kitevo_jegyek = 0;
    for (; i < s.size() && Jegy(s[i]); ++i)
      ++kitevo_jegyek;
    // "1e" or "1e+" fails as a whole, where strtof alone would take the 1.
    teljes = kitevo_jegyek > 0;
  }
  if (!teljes)
    return {0.0f, i, false};

  // The copy ends in a NUL and stops strtof at the run: of "0x10" it sees just "0", not a hex
  // number.
  const std::string futam(s.substr(kezdet, i - kezdet));
  CLocale c;
  char *vege = nullptr;
  errno = 0;
  const float f = std::strtof(futam.c_str(), &vege);
  // ERANGE may also mean underflow, which keeps its rounded value and succeeds.
  const bool tulcsordul = errno == ERANGE && std::isinf(f);
  if (vege != futam.c_str() + futam.size())
    throw std::logic_error("strtof did not take the whole run: " + futam);
  if (tulcsordul)
    return {std::copysign(FLT_MAX, f), i, false};
  return {f, i, true};
}

// Returns the length written to hova, with no NUL behind it.
std::size_t ReferenciaSzamIr(char *hova, float x, int kitevo_jegyek) {
  char tmp[ReferenciaSzamHossz];
  int n;
  {
    CLocale c;
    n = std::snprintf(tmp, sizeof tmp, "%.6g", static_cast<double>(x));
  }
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof tmp)
    throw std::logic_error("snprintf failed");
  // Drops the sign snprintf may print before a NaN.
  if (std::isnan(x)) {
    std::memcpy(hova, "nan", 3);
    return 3;
  }
  const char *e = static_cast<const char *>(std::memchr(tmp, 'e', n));
  if (e == nullptr) {
    std::memcpy(hova, tmp, n);
    return n;
  }
  // "d.ddde" and the exponent's sign as they are, then its digits padded.
  const std::size_t elotte = e - tmp + 2;
  const std::size_t jegyek = n - elotte;
  std::memcpy(hova, tmp, elotte);
  std::size_t k = elotte;
  // With kitevo_jegyek 3, "1e+06" has two digits, so one zero goes in: "1e+006". Longer exponents
  // are never cut.
  for (std::size_t i = jegyek; i < static_cast<std::size_t>(kitevo_jegyek); ++i)
    hova[k++] = '0';
  std::memcpy(hova + k, tmp + elotte, jegyek);
  return k + jegyek;
}

std::string ReferenciaSzam(float x, int kitevo_jegyek) {
  char tmp[ReferenciaSzamHossz];
  return std::string(tmp, ReferenciaSzamIr(tmp, x, kitevo_jegyek));
}
