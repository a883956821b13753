// Reading a quantity, the number that follows a product name.
#pragma once

// Where the reading stopped, and whether it found a number there.
struct MennyisegOlvasas {
  const char *vege; // the first byte not taken: the next word begins here
  bool rendben;     // false: the rest of the line is not read
};

// Reads a quantity from [p, vege). Separators in front are skipped; then the
// longest run of an optional sign, decimal digits with at most one decimal
// point and, after at least one digit, an exponent (e or E, an optional sign,
// digits) is taken and rounded to the nearest float, ties to even.
//
// ertek is always written. A run that is empty or incomplete (a lone sign or
// point, an exponent mark without digits) gives 0, and a value beyond the
// float range the largest finite float of its sign; both end the line's
// pairs (rendben is false). A value too small for a float is rounded like any
// other, to a subnormal or to zero, and reading goes on.
MennyisegOlvasas MennyisegOlvas(const char *p, const char *vege, float &ertek);
