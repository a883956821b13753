// Word boundaries of a sales line and of the typed file name.
#pragma once

#include "Nyolcbajt.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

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

// The separators that stay inside a line: all but LF.
inline constexpr std::array<bool, 256> SorbeliElvalasztoTabla = [] {
  std::array<bool, 256> t = ElvalasztoTabla;
  t['\n'] = false;
  return t;
}();

// First byte at or after p that is not a separator, or is an LF, or vege:
// where the next word begins, or where the line ends, when [p, vege) may go
// on beyond the line.
inline const char *SorbeliElvalasztoUtan(const char *p, const char *vege) {
  while (p != vege && SorbeliElvalasztoTabla[static_cast<unsigned char>(*p)])
    ++p;
  return p;
}

// First separator at or after p, or vege: the end of the word that starts at p.
//
// Eight bytes are looked at together while eight remain: a word then ends
// without a loop branch per byte, whose exit the processor cannot foresee.
// Every separator is below 0x21, so the first byte below 0x21 is where the
// word may end; the table decides, since a control byte such as NUL belongs
// to the word.
inline const char *SzoVege(const char *p, const char *vege) {
  if constexpr (std::endian::native == std::endian::little) {
    while (vege - p >= 8) {
      const std::uint64_t w = NyolcBajt(p);
      // The high bit of each byte below 0x21, exact for the lowest such byte
      // (a borrow can only mark bytes above one that is marked rightly).
      std::uint64_t kicsi = (w - 0x21 * BajtEgyesek) & ~w & BajtFelsok;
      if (kicsi == 0) {
        p += 8;
        continue;
      }
      p += std::countr_zero(kicsi) / 8;
      if (Elvalaszto(*p))
        return p;
      ++p;
    }
  }
  while (p != vege && !Elvalaszto(*p))
    ++p;
  return p;
}
