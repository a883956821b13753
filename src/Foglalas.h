// Memory for the buffers that grow.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

// A buffer from malloc, so that it grows by realloc: where the allocator
// can, the block grows where it lies or, a large block that glibc maps on
// its own, by remapping its pages, and nothing is copied. Otherwise realloc
// copies it, and while it does, the old block and the new one are both held:
// a long line's buffer may then take three times the line for a moment.
struct MallocFelszabadito {
  void operator()(char *p) const { std::free(p); }
};
using MallocPuffer = std::unique_ptr<char, MallocFelszabadito>;

// Makes puffer meret bytes long, keeping what it holds (an empty one is
// made), by a realloc that fails as operator new fails: while there is no
// memory, the program's new handler has its say (it may end the process
// with a message, or throw), and without one std::bad_alloc is thrown.
// puffer is left as it was then.
void Noveles(MallocPuffer &puffer, std::size_t meret);

// realloc(puffer, meret), as Noveles makes it. Defined in a source file of
// its own (Ujrafoglalas.cpp), so that a test program that makes allocations
// fail can put its own in its place at link time: nothing in the program
// can be set to refuse memory.
void *Ujrafoglalas(void *puffer, std::size_t meret);
