// The program's failures: one list, one table of their messages, and the one
// way of giving up that every caller uses.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// Szama is no failure: it counts them, for the check of the table below.
enum class Hiba { HibasFajlnev, OlvasasiHiba, IrasiHiba, NincsMemoria, Szama };

// What each failure writes to standard error, in the order of Hiba. The
// comment beside a message names its failure; it also keeps the formatter
// from packing the messages into columns, which it does from five entries on.
inline constexpr std::string_view HibaUzenetek[] = {
    "Hibas fajlnev\n",      // HibasFajlnev
    "Olvasasi hiba\n",      // OlvasasiHiba
    "Irasi hiba\n",         // IrasiHiba
    "Nincs eleg memoria\n", // NincsMemoria
};
// A failure without its message would read past the table.
static_assert(std::size(HibaUzenetek) == static_cast<std::size_t>(Hiba::Szama),
              "every failure has its message in HibaUzenetek, in order");

inline std::string_view Uzenet(Hiba h) {
  return HibaUzenetek[static_cast<int>(h)];
}

// Writes the message of h to standard error, after what the report has
// buffered so far (see HibaElottiUrites), and ends the process with exit
// status 1. Under a HibaDobassal it throws a HibaKivetel instead (see there).
[[noreturn]] void HibaKilepes(Hiba h);

// What is written out before a failure's message: urit(adat) is called
// then, and what it fails to write is not reported. The program's standard
// output registers itself here once it exists, so that the failures never
// build it: a failure while it is being built, its buffer not to be had,
// gives the message alone. nullptr takes the registration back.
void HibaElottiUrites(void (*urit)(void *), void *adat);

struct HibaKivetel {
  Hiba hiba;
};

// While one lives, a failure on the calling thread unwinds instead of ending
// the process: HibaKilepes throws a HibaKivetel, and memory that runs out
// throws std::bad_alloc (the program's new handler calls MemoriaElfogyott).
// The threads that make pieces of the report live under one, and so does the
// thread that writes the report while they run: ending the process there
// would pull it from under the others, and only the writer knows what has
// been written and what can still be done.
//
// A throw needs memory for the exception itself. When malloc has none, the
// C++ runtime takes it from an emergency pool, and one runtime in use (the
// libc++abi of LLVM 14) hands out blocks there that are too loosely aligned
// for its own unwinder, which then crashes. So a thread under one keeps a
// reserve, given back just before a throw: the exception then comes from
// malloc like any other block. See DobasraKesz.
class HibaDobassal {
public:
  HibaDobassal();
  ~HibaDobassal();
  HibaDobassal(const HibaDobassal &) = delete;
  HibaDobassal &operator=(const HibaDobassal &) = delete;

protected:
  bool elozo; // the thread's setting before, given back at the end
};

// True while a HibaDobassal lives on the calling thread: a failure there
// unwinds, where elsewhere it ends the process.
bool HibaDobassalFut();

// Whether the calling thread holds its reserve for a throw, taking it anew
// if a throw has spent it. False when memory cannot give it: the thread is
// then to fail without doing anything that may throw.
bool DobasraKesz();

// What the new handler does: under a HibaDobassal, gives back the thread's
// reserve and throws std::bad_alloc; otherwise ends the process with
// Hiba::NincsMemoria.
[[noreturn]] void MemoriaElfogyott();
