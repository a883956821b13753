// The separators of 64 bytes at once, as bit masks: the type, the choice of
// the processor's kernel, and the scalar reference that every kernel must
// equal.
#pragma once

#include "Szavak.h"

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

#if defined(NAPI_JELENTES_BLOKK_SSE2) || defined(NAPI_JELENTES_BLOKK_NEON)
inline constexpr bool VanBlokkMaszk = true;
#else
inline constexpr bool VanBlokkMaszk = false;
// No kernel: the reference, for the tests that hold a kernel to it.
inline BlokkMaszk BlokkMaszkok(const char *p) { return BlokkMaszkokSkalar(p); }
#endif
