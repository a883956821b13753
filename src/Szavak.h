// Word boundaries of a sales line and of the typed file name.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
    constexpr std::uint64_t Egyesek = 0x0101010101010101u;
    constexpr std::uint64_t Felsok = 0x8080808080808080u;
    while (vege - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      // The high bit of each byte below 0x21, exact for the lowest such byte
      // (a borrow can only mark bytes above one that is marked rightly).
      std::uint64_t kicsi = (w - 0x21 * Egyesek) & ~w & Felsok;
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

// ------------------------------------------------------------ block masks
//
// Where the processor has 16-byte vectors that every build may use (SSE2 on
// x86-64, NEON on little-endian aarch64), the separators of 64 bytes are
// found at once: four compares per kind turned into a bit mask, bit i for
// byte i. A line's words are then taken from the masks with bit scans, no
// branch per byte. Other processors (32-bit ARM, big-endian ones) read
// with the functions above, which stay the reference for the masks.
#if defined(__SSE2__)
#include <emmintrin.h>
#define NAPI_JELENTES_BLOKK_SSE2 1
#elif defined(__aarch64__) && defined(__ARM_NEON) &&                           \
    defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>
#define NAPI_JELENTES_BLOKK_NEON 1
#endif

#if defined(NAPI_JELENTES_BLOKK_SSE2) || defined(NAPI_JELENTES_BLOKK_NEON)
inline constexpr bool VanBlokkMaszk = true;
#else
inline constexpr bool VanBlokkMaszk = false;
#endif

// The bytes a block mask covers.
inline constexpr std::size_t BlokkHossz = 64;

// The separators of a block, and its LFs among them.
struct BlokkMaszk {
  std::uint64_t elvalaszto;
  std::uint64_t lf;
};

#if defined(NAPI_JELENTES_BLOKK_SSE2)
// The 64 bytes at p, which must all be readable.
inline BlokkMaszk BlokkMaszkok(const char *p) {
  // Tab to CR are 9 to 13: moved by 0x77 they become the five lowest
  // signed bytes, -128 to -124, and no other byte does.
  const __m128i szokoz = _mm_set1_epi8(' ');
  const __m128i eltolas = _mm_set1_epi8(0x77);
  const __m128i vezerlo_felett = _mm_set1_epi8(-123);
  const __m128i uj_sor = _mm_set1_epi8('\n');
  std::uint64_t elv = 0, lf = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
    const __m128i e =
        _mm_or_si128(_mm_cmpeq_epi8(v, szokoz),
                     _mm_cmplt_epi8(_mm_add_epi8(v, eltolas), vezerlo_felett));
    elv |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(e))}
           << (16 * i);
    lf |= std::uint64_t{static_cast<std::uint16_t>(
              _mm_movemask_epi8(_mm_cmpeq_epi8(v, uj_sor)))}
          << (16 * i);
  }
  return {elv, lf};
}
#elif defined(NAPI_JELENTES_BLOKK_NEON)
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
#else
// The reference where no vectors are used: byte by byte from the table.
inline BlokkMaszk BlokkMaszkok(const char *p) {
  BlokkMaszk m{0, 0};
  for (std::size_t i = 0; i < BlokkHossz; ++i) {
    m.elvalaszto |= std::uint64_t{Elvalaszto(p[i])} << i;
    m.lf |= std::uint64_t{p[i] == '\n'} << i;
  }
  return m;
}
#endif
