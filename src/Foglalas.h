// Memory for the buffers that grow.
#pragma once

#include <atomic>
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

// For the tests of memory that runs out, which set it while they run: when
// set, Noveles asks it before each allocation, and one that it refuses
// (false) fails as a realloc that finds no memory fails, on whatever thread
// it is made. The program itself never sets it.
inline std::atomic<bool (*)(std::size_t meret)> FoglalasiProba{nullptr};

// Gives the memory that malloc holds free back to the system, as far as it
// can, and has it map large blocks on their own again, for a reading that
// goes on in one thread after threads that ran out of memory. Under a limit
// of the address space, what malloc keeps for reuse counts as used: the
// reading would then fail where it would have completed had it been alone
// from the start.
void MemoriaVisszaadas();
