// The plain, slow way to read a sales file, for the fuzz targets to hold the
// program's fast code against. Nothing here shares code with the program:
// lines and words are cut as test/TesztSeged.h cuts them, and quantities
// read by the strtof-based reference of test/Referencia.h.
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

// The customers of a sales file in order: the data end at a byte 26, at the
// first line that is empty or only separators, or at the end of the bytes; a
// CR LF pair ends a line as a LF does.
std::vector<EgyszeruVasarlo> EgyszeruBeolvas(std::string_view adat);

// A customer's total: the quantities added in order in single precision.
float EgyszeruOsszeg(const std::vector<float> &v);

// The same float, or both not a number.
bool UgyanazAFloat(float a, float b);
