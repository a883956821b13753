// Writing a quantity in the report's number format.
#pragma once

#include <cstddef>

// Room that SzamIr needs at hova: it may write this many bytes there, past
// the end that it returns too (the sign and sixteen bytes of digits stored
// whole); what it returns lies within it ("-1.23457e+038" is the longest).
inline constexpr std::size_t SzamIrasHossz = 17;

// Writes x with 6 significant digits in general notation: the exact value
// rounded to 6 digits (ties to even); exponent form "d.ddddde+XXX" when the
// rounded value's decimal exponent is below -4 or at least 6, plain decimal
// form otherwise; trailing zeros and a bare point removed. The exponent has
// kitevo_jegyek digits at least (see KitevoJegyek). Infinities are "inf" and
// "-inf", a NaN is "nan" whatever its sign. Returns the end of what was written
// at hova; the bytes behind it, up to SzamIrasHossz from hova, may have been
// written too, and are the caller's to write over.
char *SzamIr(char *hova, float x, int kitevo_jegyek);

// The magnitudes that SzamIr writes by its straight path, the one without
// loops: EgyenesUtAlso <= |x| < EgyenesUtFelso, the usual quantities and
// totals.
inline constexpr float EgyenesUtAlso = 0x1p-14f;
inline constexpr float EgyenesUtFelso = 0x1p20f;

// SzamIr without its straight path: every float through the general path,
// which SzamIr takes for all other values. The output is the same; the
// checks compare the straight path with it.
char *SzamIrAltalanos(char *hova, float x, int kitevo_jegyek);

// The exponent's least number of digits as the environment sets it: 2 when
// PRINTF_EXPONENT_DIGITS begins with 0, 1 or 2, else 3.
int KitevoJegyek();
