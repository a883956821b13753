// Growing a buffer, with the program's answer when memory runs out.

#include "Foglalas.h"

#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/resource.h>
#endif

void Noveles(MallocPuffer &puffer, std::size_t meret) {
  void *uj;
  for (;;) {
    uj = Ujrafoglalas(puffer.get(), meret);
    if (uj != nullptr)
      break;
    std::new_handler kezelo = std::get_new_handler();
    if (kezelo == nullptr)
      throw std::bad_alloc();
    kezelo();
  }
  (void)puffer.release(); // realloc has taken it over
  puffer.reset(static_cast<char *>(uj));
}

void KorlatosCimterben() {
#ifdef __GLIBC__
  // The threads take their memory from one heap when the limit leaves no
  // room for heaps of their own, and a small block that this thread frees
  // stays in its cache, where it keeps the heap from shrinking below it:
  // large blocks are kept out of the heap altogether.
  rlimit korlat;
  if (getrlimit(RLIMIT_AS, &korlat) == 0 && korlat.rlim_cur != RLIM_INFINITY)
    (void)mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
}

void MemoriaVisszaadas() {
#ifdef __GLIBC__
  // Each large block freed raises the size from which glibc's malloc maps a
  // block on its own, and the size of free memory it keeps on top of its
  // heap, up to tens of MiB: after the threads' buffers, a long line's
  // buffer would then grow inside the heap, beside holes it cannot use,
  // where one thread alone grows it by remapping. The sizes go back to
  // malloc's first ones (and stay there), and the free top of the heap goes
  // back to the system.
  constexpr int EredetiKuszob = 128 * 1024;
  (void)mallopt(M_MMAP_THRESHOLD, EredetiKuszob);
  (void)mallopt(M_TRIM_THRESHOLD, EredetiKuszob);
  (void)malloc_trim(0);
#endif
}
