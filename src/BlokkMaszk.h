// The separators of 64 bytes at once, as bit masks: the type, the choice of
// the processor's kernel, and the scalar reference that every kernel must
// equal.
#pragma once

#include "Szavak.h"

#include <bit>
#include <cstddef>
#include <cstdint>

// The bytes a block mask covers.
inline constexpr std::size_t BlokkHossz = 64;

// The separators of a block, and its LFs among them: bit i for byte i.
struct BlokkMaszk {
  std::uint64_t elvalaszto;
  std::uint64_t lf;
};

// The masks of the 64 bytes at p, which must all be readable, byte by byte
// from the separator table: what a kernel gives, on any processor.
inline BlokkMaszk BlokkMaszkokSkalar(const char *p) {
  BlokkMaszk m{0, 0};
  for (std::size_t i = 0; i < BlokkHossz; ++i) {
    m.elvalaszto |= std::uint64_t{Elvalaszto(p[i])} << i;
    m.lf |= std::uint64_t{p[i] == '\n'} << i;
  }
  return m;
}

// The bytes of a block that are no decimal digit, and its points among
// them: bit i for byte i. A quantity's word is checked from them.
struct JegyMaszk {
  std::uint64_t nemjegy;
  std::uint64_t pont;
};

// The digit masks of the 64 bytes at p, byte by byte: what a kernel gives.
inline JegyMaszk JegyMaszkokSkalar(const char *p) {
  JegyMaszk m{0, 0};
  for (std::size_t i = 0; i < BlokkHossz; ++i) {
    m.nemjegy |= std::uint64_t{p[i] < '0' || p[i] > '9'} << i;
    m.pont |= std::uint64_t{p[i] == '.'} << i;
  }
  return m;
}

// Room for the places of a line's word boundaries: one a byte of the
// 128 bytes of two blocks.
inline constexpr std::size_t HelyekHossz = 2 * BlokkHossz;

// The places of the set bits of a 128-bit mask (also: bits 0 to 63, felso:
// 64 to 127) into hely, lowest first, and their count. A kernel may write
// anything into hely behind the count, up to HelyekHossz.
inline int BitHelyekSkalar(std::uint64_t also, std::uint64_t felso,
                           std::uint8_t *hely) {
  int n = 0;
  for (; also != 0; also &= also - 1)
    hely[n++] = static_cast<std::uint8_t>(std::countr_zero(also));
  for (; felso != 0; felso &= felso - 1)
    hely[n++] = static_cast<std::uint8_t>(64 + std::countr_zero(felso));
  return n;
}

// Where the processor has 16-byte vectors that every build may use (SSE2 on
// x86-64, NEON on little-endian aarch64), its kernel gives the masks with
// four compares per kind, and a line's words are taken from the masks with
// bit scans, no branch per byte (see SorOlvasasBlokkos). Other processors
// (32-bit ARM, big-endian ones) read every line with the scalar reader.
#if defined(__SSE2__)
#define NAPI_JELENTES_BLOKK_SSE2 1
#include "sse2/BlokkMaszk.h"
#elif defined(__aarch64__) && defined(__ARM_NEON) &&                           \
    defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define NAPI_JELENTES_BLOKK_NEON 1
#include "neon/BlokkMaszk.h"
#endif

// x86-64 processors with AVX-512 have wider kernels too, chosen when the
// program starts (Avx512Van), not when it is built. Not on Windows, whose
// compilers here keep the stack aligned for 16-byte vectors only.
#if defined(NAPI_JELENTES_BLOKK_SSE2) && defined(__x86_64__) &&                \
    defined(__GNUC__) && !defined(_WIN32)
#define NAPI_JELENTES_BLOKK_AVX512 1
#include "avx512/BlokkMaszk.h"
#endif

#if defined(NAPI_JELENTES_BLOKK_SSE2) || defined(NAPI_JELENTES_BLOKK_NEON)
inline constexpr bool VanBlokkMaszk = true;
#else
inline constexpr bool VanBlokkMaszk = false;
// No kernel: the reference, for the tests that hold a kernel to it.
inline BlokkMaszk BlokkMaszkok(const char *p) { return BlokkMaszkokSkalar(p); }
#endif
