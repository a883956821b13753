// Plain, slow references for the quantity reader and the number writer,
// written without a look at the fast code: they take the reading rules and
// the number format the long way, through the C library's strtof and
// snprintf in the C locale. Checks compare the fast code with them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What reading a quantity from the front of a text gives.
struct ReferenciaOlvasas {
  float ertek;
  std::size_t hossz; // bytes taken, the separators in front included
  bool rendben;      // false: the rest of the line is not read
};

// Skips C-locale whitespace, takes the longest run of an optional sign,
// digits with at most one point and, after at least one digit, an exponent
// (e or E, an optional sign, digits), and converts the run with strtof.
// An empty or incomplete run gives 0 and failure; a value beyond the range
// the largest finite float of its sign and failure; a value too small
// whatever strtof rounds it to, without failure.
ReferenciaOlvasas ReferenciaMennyiseg(std::string_view s);

// Why ReferenciaMennyiseg cannot be trusted at the edges here, or nullptr
// where it can. The MinGW runtime's strtof rounds an exact midpoint between
// two subnormals wrongly (1.5 * 2^-149 gives 1.17549435e-38, not 2.8e-45)
// and gives inf for "1" with a million zeros and "e-1000000": checks on such
// inputs are skipped there, with this as the reason.
#ifdef __MINGW32__
inline constexpr const char *ReferenciaPontatlanSzelen =
    "the MinGW runtime's strtof, the reference, misrounds subnormal "
    "midpoints and numbers of very many digits";
#else
inline constexpr const char *ReferenciaPontatlanSzelen = nullptr;
#endif

// Room that ReferenciaSzamIr needs at most.
inline constexpr std::size_t ReferenciaSzamHossz = 32;

// Writes x the way the report does: snprintf "%.6g" of x widened to
// double, the exponent padded to at least kitevo_jegyek digits, and a NaN
// without its sign. Returns the number of bytes written at hova (no NUL).
std::size_t ReferenciaSzamIr(char *hova, float x, int kitevo_jegyek);

std::string ReferenciaSzam(float x, int kitevo_jegyek);
