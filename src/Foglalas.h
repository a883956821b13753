// Memory for the buffers that grow.
#pragma once

#include <cstddef>

// realloc(p, meret) that fails as operator new fails: while there is no
// memory, the program's new handler has its say (it may end the process
// with a message, or throw), and without one std::bad_alloc is thrown. p is
// left as it was then. The buffers that grow come from malloc, since a
// large block is then moved by remapping its pages, not copied: a long line
// is never held twice in memory while its buffer grows.
void *Ujrafoglalas(void *p, std::size_t meret);
