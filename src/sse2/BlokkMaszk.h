// The block masks with SSE2, which every x86-64 processor has. Included by
// BlokkMaszk.h alone, which defines BlokkMaszk and chooses this kernel.
#pragma once

#include <cstdint>
#include <emmintrin.h>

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
