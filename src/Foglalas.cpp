#include "Foglalas.h"

#include <cstdlib>
#include <new>

void *Ujrafoglalas(void *p, std::size_t meret) {
  void *uj;
  while ((uj = std::realloc(p, meret)) == nullptr) {
    std::new_handler kezelo = std::get_new_handler();
    if (kezelo == nullptr)
      throw std::bad_alloc();
    kezelo();
  }
  return uj;
}
