// The test program's own allocation functions, which ask FoglalasiProba
// first. operator new and operator delete are replaced in every form, so
// that a sanitizer sees every block freed the way it was allocated: each
// one here takes its memory from malloc (or, aligned, from the aligned
// allocation of the system) and gives it back there.

#include "FoglalasiProba.h"

#include "Foglalas.h"

#include <cstddef>
#include <cstdlib>
#include <new>

std::atomic<bool (*)(std::size_t, FoglalasFajta)> FoglalasiProba{nullptr};

namespace {

bool Szabad(std::size_t meret, FoglalasFajta fajta) {
  bool (*proba)(std::size_t, FoglalasFajta) =
      FoglalasiProba.load(std::memory_order_relaxed);
  return proba == nullptr || proba(meret, fajta);
}

void *Nyers(std::size_t meret, std::size_t igazitas) {
  if (meret == 0)
    meret = 1; // every new gives a distinct block
  if (igazitas <= alignof(std::max_align_t))
    return std::malloc(meret);
  // A multiple of the alignment, as aligned_alloc asks.
  meret = (meret + igazitas - 1) / igazitas * igazitas;
#ifdef _WIN32
  return ::_aligned_malloc(meret, igazitas);
#else
  return std::aligned_alloc(igazitas, meret);
#endif
}

void Elenged(void *p, std::size_t igazitas) noexcept {
#ifdef _WIN32
  if (igazitas > alignof(std::max_align_t)) {
    ::_aligned_free(p);
    return;
  }
#else
  (void)igazitas;
#endif
  std::free(p);
}

// What operator new does: the new handler has its say while there is no
// memory, and without one std::bad_alloc is thrown.
void *Foglal(std::size_t meret, std::size_t igazitas) {
  for (;;) {
    void *p =
        Szabad(meret, FoglalasFajta::New) ? Nyers(meret, igazitas) : nullptr;
    if (p != nullptr)
      return p;
    std::new_handler kezelo = std::get_new_handler();
    if (kezelo == nullptr)
      throw std::bad_alloc();
    kezelo();
  }
}

void *FoglalDobasNelkul(std::size_t meret, std::size_t igazitas) noexcept {
  try {
    return Foglal(meret, igazitas);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

constexpr std::size_t Alap = alignof(std::max_align_t);

std::size_t I(std::align_val_t a) { return static_cast<std::size_t>(a); }

} // namespace

void *Ujrafoglalas(void *puffer, std::size_t meret) {
  return Szabad(meret, FoglalasFajta::Puffer) ? std::realloc(puffer, meret)
                                              : nullptr;
}

void *operator new(std::size_t n) { return Foglal(n, Alap); }
void *operator new[](std::size_t n) { return Foglal(n, Alap); }
void *operator new(std::size_t n, std::align_val_t a) {
  return Foglal(n, I(a));
}
void *operator new[](std::size_t n, std::align_val_t a) {
  return Foglal(n, I(a));
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  return FoglalDobasNelkul(n, Alap);
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
  return FoglalDobasNelkul(n, Alap);
}
void *operator new(std::size_t n, std::align_val_t a,
                   const std::nothrow_t &) noexcept {
  return FoglalDobasNelkul(n, I(a));
}
void *operator new[](std::size_t n, std::align_val_t a,
                     const std::nothrow_t &) noexcept {
  return FoglalDobasNelkul(n, I(a));
}

void operator delete(void *p) noexcept { Elenged(p, Alap); }
void operator delete[](void *p) noexcept { Elenged(p, Alap); }
void operator delete(void *p, std::size_t) noexcept { Elenged(p, Alap); }
void operator delete[](void *p, std::size_t) noexcept { Elenged(p, Alap); }
void operator delete(void *p, std::align_val_t a) noexcept { Elenged(p, I(a)); }
void operator delete[](void *p, std::align_val_t a) noexcept {
  Elenged(p, I(a));
}
void operator delete(void *p, std::size_t, std::align_val_t a) noexcept {
  Elenged(p, I(a));
}
void operator delete[](void *p, std::size_t, std::align_val_t a) noexcept {
  Elenged(p, I(a));
}
void operator delete(void *p, const std::nothrow_t &) noexcept {
  Elenged(p, Alap);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
  Elenged(p, Alap);
}
void operator delete(void *p, std::align_val_t a,
                     const std::nothrow_t &) noexcept {
  Elenged(p, I(a));
}
void operator delete[](void *p, std::align_val_t a,
                       const std::nothrow_t &) noexcept {
  Elenged(p, I(a));
}
