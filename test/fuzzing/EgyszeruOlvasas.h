// The plain, slow way to read a sales file and to write a number, for the
// fuzz targets to hold the program's fast code against. Nothing here shares
// code with the program: lines are cut with find, words with a loop, numbers
// read by strtof and written by snprintf, all in the C locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One customer line as a person reads it.
struct EgyszeruVasarlo {
  std::string nev;
  std::vector<std::string> termekek;
  std::vector<float> mennyisegek;
};

// Reading a quantity from the front of a text.
struct EgyszeruMennyiseg {
  float ertek;
  std::size_t hossz; // bytes taken, separators in front included
  bool rendben;      // false: the line's later pairs are not read
};

// Blank, tab, LF, vertical tab, form feed, CR.
bool EgyszeruElvalaszto(char c);

// Separators skipped; then the longest run of an optional sign, digits with
// at most one point and, after a digit, an exponent (e or E, an optional
// sign, digits), converted by strtof. An empty or incomplete run gives 0 and
// failure, a value beyond the float range the largest finite float of its
// sign and failure.
EgyszeruMennyiseg EgyszeruMennyisegOlvas(std::string_view s);

// The customers of a sales file in order: the data end at a byte 26, at the
// first line that is empty or only separators, or at the end of the bytes; a
// CR LF pair ends a line as a LF does.
std::vector<EgyszeruVasarlo> EgyszeruBeolvas(std::string_view adat);

// A customer's total: the quantities added in order in single precision.
float EgyszeruOsszeg(const std::vector<float> &v);

// x as the report writes it: snprintf "%.6g" of x widened to double, its
// exponent padded to kitevo_jegyek digits, a NaN without sign.
std::string EgyszeruSzam(float x, int kitevo_jegyek);

// The same float, or both not a number.
bool UgyanazAFloat(float a, float b);
