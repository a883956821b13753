// The block masks and the places of a mask's bits with AVX-512 (BW for the
// compares, VBMI2 for the byte compression), on x86-64 processors that have
// them. Only these functions and the reader that uses them
// (SorOlvasasBlokkos.cpp) are built for them, each marked with its target,
// so that the rest of the program stays at the baseline and runs on any
// x86-64 processor; Avx512Van says, once, whether this one may call them.
// Included by BlokkMaszk.h alone, which defines BlokkMaszk.
#pragma once

#include <bit>
#include <cstdint>
#include <immintrin.h>

#define NAPI_JELENTES_AVX512_CEL "avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt"

// Whether the processor and the system (which must save the wide registers)
// allow the functions below.
inline bool Avx512Van() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi2") &&
         __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt");
}

// The 64 bytes at p, which must all be readable, in one load: three
// compares give the masks themselves.
[[gnu::target(NAPI_JELENTES_AVX512_CEL)]] inline BlokkMaszk
BlokkMaszkokAvx512(const char *p) {
  const __m512i v = _mm512_loadu_si512(p);
  // Tab to CR are 9 to 13: less 9, the bytes 0 to 4 unsigned.
  const std::uint64_t vezerlo = _mm512_cmple_epu8_mask(
      _mm512_sub_epi8(v, _mm512_set1_epi8(9)), _mm512_set1_epi8(4));
  const std::uint64_t szokoz = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' '));
  return {vezerlo | szokoz, _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'))};
}

// The digit masks of the 64 bytes at p, which must all be readable.
[[gnu::target(NAPI_JELENTES_AVX512_CEL)]] inline JegyMaszk
JegyMaszkokAvx512(const char *p) {
  const __m512i v = _mm512_loadu_si512(p);
  // '0' to '9' less '0' are 0 to 9 unsigned.
  const std::uint64_t jegy = _mm512_cmple_epu8_mask(
      _mm512_sub_epi8(v, _mm512_set1_epi8('0')), _mm512_set1_epi8(9));
  return {~jegy, _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('.'))};
}

// What BitHelyekSkalar gives: each half's places are the bytes 0 to 63
// (64 to 127) that its mask picks, packed to the front, stored 64 at a
// time with no loop over the bits.
[[gnu::target(NAPI_JELENTES_AVX512_CEL)]] inline int
BitHelyekAvx512(std::uint64_t also, std::uint64_t felso, std::uint8_t *hely) {
  static constexpr std::uint8_t Sorszamok[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
      32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
      48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  const __m512i sorszam = _mm512_loadu_si512(Sorszamok);
  _mm512_storeu_si512(hely, _mm512_maskz_compress_epi8(also, sorszam));
  const int n = std::popcount(also);
  if (felso == 0)
    return n;
  _mm512_storeu_si512(
      hely + n, _mm512_maskz_compress_epi8(
                    felso, _mm512_add_epi8(sorszam, _mm512_set1_epi8(64))));
  return n + std::popcount(felso);
}
