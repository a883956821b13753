// Powers of ten: the one table that reading and writing numbers take them
// from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// 10^k for 0 <= k <= 19, every power that a 64-bit unsigned integer holds.
// Those up to 10^10 are exact floats too (5^10 < 2^24), and those up to 10^22
// would be exact doubles.
inline constexpr std::array<std::uint64_t, 20> TizHatvany = [] {
  std::array<std::uint64_t, 20> t{};
  std::uint64_t h = 1;
  for (std::size_t k = 0; k < t.size(); ++k, h *= 10)
    t[k] = h;
  return t;
}();
