// Memory for the buffers that grow.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

// A buffer from malloc, so that it grows by realloc: a large block is then
// moved by remapping its pages, not copied, and a long line is never held
// twice in memory while its buffer grows.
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

// Under a limit of the address space, what malloc keeps for reuse counts as
// used: a reading in one thread that goes on after threads that ran out of
// memory would then fail where it would have completed had it been alone
// from the start. These two see to it that it has what it would have had.
//
// Before the threads: when the process has such a limit, every block of
// 64 KiB or more is mapped on its own, and freeing it gives its address
// space back at once, whichever thread frees it and whatever lies around it
// in the heap. Without a limit nothing changes: malloc then keeps freed
// blocks for reuse, which spares the system the work of new pages.
void KorlatosCimterben();
// After them: the memory that malloc holds free goes back to the system as
// far as it can, and large blocks are mapped on their own again.
void MemoriaVisszaadas();
