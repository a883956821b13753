// Allocations that fail on demand, in the one test program that links
// FoglalasiProba.cpp: it replaces the global operator new and operator
// delete, and the core library's Ujrafoglalas (the growth of the program's
// buffers), so that the program itself has no such hook.
#pragma once

#include <atomic>
#include <cstddef>

// What is being allocated: one of the program's buffers that grow
// (Noveles), or anything through operator new (a std::string, a
// std::vector, a thread's slots).
enum class FoglalasFajta { Puffer, New };

// While set, every allocation of the test program asks it first, on
// whatever thread it is made; one that it refuses (false) fails as an
// allocation that finds no memory fails: operator new calls the new handler
// (which may throw) or throws std::bad_alloc, and a buffer's growth does as
// Noveles says. It must not allocate itself.
extern std::atomic<bool (*)(std::size_t meret, FoglalasFajta fajta)>
    FoglalasiProba;
