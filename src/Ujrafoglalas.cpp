// The allocation behind every buffer that grows, alone in its source file:
// a test program that makes allocations fail defines Ujrafoglalas itself,
// and this file's, a member of the core library of its own, is then not
// linked into it. The program has only this one.

#include "Foglalas.h"

#include <cstdlib>

void *Ujrafoglalas(void *puffer, std::size_t meret) {
  return std::realloc(puffer, meret);
}
