// The block masks with NEON, on little-endian aarch64. Included by
// BlokkMaszk.h alone, which defines BlokkMaszk and chooses this kernel.
#pragma once

#include <arm_neon.h>
#include <cstdint>

// NEON has no byte-to-bit move: each lane keeps its own bit of its byte of
// the mask, and three rounds of pairwise sums gather 8 lanes into a byte.
inline std::uint64_t NeonMaszk(uint8x16_t a, uint8x16_t b, uint8x16_t c,
                               uint8x16_t d) {
  static constexpr std::uint8_t Bitek[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                             1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t bitek = vld1q_u8(Bitek);
  const uint8x16_t ab = vpaddq_u8(vandq_u8(a, bitek), vandq_u8(b, bitek));
  const uint8x16_t cd = vpaddq_u8(vandq_u8(c, bitek), vandq_u8(d, bitek));
  const uint8x16_t abcd = vpaddq_u8(ab, cd);
  return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(abcd, abcd)), 0);
}

// The 64 bytes at p, which must all be readable.
inline BlokkMaszk BlokkMaszkok(const char *p) {
  const auto *q = reinterpret_cast<const std::uint8_t *>(p);
  uint8x16_t e[4], l[4];
  for (int i = 0; i < 4; ++i) {
    const uint8x16_t v = vld1q_u8(q + 16 * i);
    // Tab to CR are 9 to 13: less 9, the bytes 0 to 4.
    e[i] = vorrq_u8(vceqq_u8(v, vdupq_n_u8(' ')),
                    vcleq_u8(vsubq_u8(v, vdupq_n_u8(9)), vdupq_n_u8(4)));
    l[i] = vceqq_u8(v, vdupq_n_u8('\n'));
  }
  return {NeonMaszk(e[0], e[1], e[2], e[3]), NeonMaszk(l[0], l[1], l[2], l[3])};
}
