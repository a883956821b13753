// Word boundaries of a sales line and of the typed file name.
#pragma once

#include <array>

// The separators are the C locale's whitespace: blank, tab, LF, vertical tab,
// form feed and CR. Every other byte, NUL and bytes above 127 included, is part
// of a word. A table keeps the test to one load in the hot loops.
inline constexpr std::array<bool, 256> ElvalasztoTabla = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
    t[c] = true;
  return t;
}();

inline bool Elvalaszto(char c) {
  return ElvalasztoTabla[static_cast<unsigned char>(c)];
}

// First byte at or after p that is not a separator, or vege.
inline const char *ElvalasztoUtan(const char *p, const char *vege) {
  while (p != vege && Elvalaszto(*p))
    ++p;
  return p;
}

// First separator at or after p, or vege: the end of the word that starts at p.
inline const char *SzoVege(const char *p, const char *vege) {
  while (p != vege && !Elvalaszto(*p))
    ++p;
  return p;
}
