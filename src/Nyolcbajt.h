// Eight bytes of a text taken as one 64-bit word, so that a test looks at
// all of them at once, with no loop branch per byte.
#pragma once

#include <cstdint>
#include <cstring>

// 0x01 in every byte: times a byte value, that value in every byte.
inline constexpr std::uint64_t BajtEgyesek = 0x0101010101010101u;
// The high bit of every byte.
inline constexpr std::uint64_t BajtFelsok = 0x8080808080808080u;

// The eight bytes at p, which must all be readable; on a little-endian
// processor the first is the lowest.
inline std::uint64_t NyolcBajt(const char *p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
