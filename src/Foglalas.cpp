// Growing a buffer, with the program's answer when memory runs out.

#include "Foglalas.h"

#include <new>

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
