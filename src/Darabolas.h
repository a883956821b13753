// A big regular file read in pieces on several threads: a faster way
// through the one pass over the customers.
#pragma once

#include "Felsorolo.h"
#include "Jelentes.h"

#include <algorithm>

// Below this size a file is read in one go: threads would cost more than
// they bring. Their fixed cost (starting them, the first touch of the
// slots' and the readers' pages) is paid back only on files of a few MiB;
// this is the least size at which two CPUs are not behind one in bench/run's
// paired sweep of sizes (see the guide's measurements log), which decides a
// new value.
inline constexpr long long DarabolasiKuszob = 4LL << 20;

// The share of the file that one thread reads at a time. The report lines of
// a piece wait in memory until the pieces before it are written, a few
// pieces a worker, and the first touch of each page they fill costs a page
// fault: bigger pieces cost more of those than a second CPU saves on a file
// of a few MiB. Smaller pieces cost a hand-over between threads each, which
// outweighs the faults they save below this size.
inline constexpr long long DarabMeret = 256LL << 10;

// On a bigger file the pieces grow with it, up to LegnagyobbDarab: every
// piece costs a hand-over between the threads (the writer woken, a switch of
// threads), and over hundreds of MiB those cost more than the first touch of
// bigger slots' pages, which is paid once. Up to 64 MiB the pieces stay
// DarabMeret.
inline constexpr long long LegnagyobbDarab = 1LL << 20;
inline constexpr long long DarabMeretFajlhoz(long long meret) {
  return std::clamp(meret / 256, DarabMeret, LegnagyobbDarab);
}

// Where t, not yet read, is a big regular file that pays to read in pieces
// on every CPU the process may use, and the limit on the address space
// leaves room for them (DarabokbanOlvashato), reads it so (the overload
// below); any other file is left to the one pass untouched.
void DarabokbanOlvas(Felsorolo &t, Jelentes<float> &j);

// Scarce memory, the one rule: a file is read in pieces only when the
// process has no limit on its address space, or when what the limit leaves
// (korlat - hasznalt, the address space in use now) holds both what the
// szalak threads that make pieces may take (each two slots and a reader,
// for the pieces of a meret-byte file; the szalak - 1 workers beside the
// writer each its own heap of malloc and its stack too) and what one
// thread may need for the file (bound by its size: its longest line may be
// all of it). Else
// the file is read in one thread. So the pieces never meet a limit where
// one thread would not: what the workers took is still theirs when they run
// out of memory, and the reading in one thread that then goes on has room
// beside it. Running out under a limit stays possible only where one
// thread runs out too, and for that the workers stop and one thread goes on
// (see DarabokbanOlvas). Without a limit nothing is held back: memory then
// runs out only where the system has none to give, for one thread as well.
// hasznalt -1 (not known) under a limit: one thread.
bool DarabokbanOlvashato(long long korlat, long long hasznalt, long long meret,
                         unsigned szalak);

// What the rule counts, as bounds that hold on hostile files, derived from
// the types they count. Per byte of customer lines, at most:
//
// The shortest customer line, a name of one byte and its LF, gives the most
// report a byte: "a vasarolt mennyisege:0kg\n", and one total.
inline constexpr long long LegrovidebbSor = 2;
inline constexpr long long LegrovidebbVevoSor =
    1 + static_cast<long long>(VevoSorKozep.size()) + 1 + 3;
inline constexpr long long VevoSorokBajtonkent =
    (LegrovidebbVevoSor + LegrovidebbSor - 1) / LegrovidebbSor;
inline constexpr long long OsszegekBajtonkent =
    (static_cast<long long>(sizeof(float)) + LegrovidebbSor - 1) /
    LegrovidebbSor;
// The shortest product, " p 1", costs an element of each list of the line.
inline constexpr long long LegrovidebbTermek = 4;
inline constexpr long long ListakBajtonkent =
    (static_cast<long long>(
         sizeof(decltype(Vasarlo::Termekek)::value_type) +
         sizeof(decltype(Vasarlo::Mennyisegek)::value_type)) +
     LegrovidebbTermek - 1) /
    LegrovidebbTermek;
// A slot holds a piece's report lines and totals, each in a buffer grown by
// doubling: twice what they hold.
inline constexpr long long HelyBajtonkent =
    2 * (VevoSorokBajtonkent + OsszegekBajtonkent);
// A reader: its buffer, doubled to the longest line (2); that line's lists;
// its name, read and handed on (2).
inline constexpr long long OlvasoBajtonkent = 2 + ListakBajtonkent + 2;
// A worker, per byte of its piece: two slots and a reader; one thread, per
// byte of the file, whose longest line may be all of it: a reader. Both
// rounded up to 16, for what malloc adds to the blocks.
inline constexpr long long Felkerekites16(long long n) {
  return (n + 15) / 16 * 16;
}
inline constexpr long long DarabonkentiIgeny =
    Felkerekites16(2 * HelyBajtonkent + OlvasoBajtonkent);
inline constexpr long long FajlonkentiIgeny = Felkerekites16(OlvasoBajtonkent);
static_assert(DarabonkentiIgeny >= 2 * HelyBajtonkent + OlvasoBajtonkent &&
                  FajlonkentiIgeny >= OlvasoBajtonkent,
              "the rounding covers what it rounds");

// How many threads read pieces side by side: the CPUs the process may run
// on, at most 16.
unsigned DarabolasiSzalak();

// Gives j the customers of t's file, a regular file not yet read, in file
// order, byte for byte as one reading from front to back gives them, and
// leaves t where that reading goes on: closed, when the customers are all
// in j; else at the first line not in j, read on as a stretch of itself.
// szalak threads each make pieces of the report from shares of about
// darab_meret bytes with the same reader and report lines: szalak - 1
// workers, and the calling thread while the piece it is to write next is
// not ready. The calling thread adds the pieces to j in file order and
// reads itself each line that crosses from one share into the next. What
// ends the data (an empty or blank line, a Ctrl-Z) ends it in the same
// place, and the pieces behind are not used: those being made stop at
// their next block. What was appended to the file since it was opened is read
// by the calling thread alone, in order, as the reading from front to back
// would read it.
//
// A read error or a file cut short ends the process as it does when the
// file is read in one go, after the lines before the fault. When a worker,
// or the start of the workers, or the calling thread beside them runs out
// of memory, the workers stop and t is left to read the rest in one thread.
// When no worker can be started, the calling thread makes every piece.
void DarabokbanOlvas(Felsorolo &t, Jelentes<float> &j, long long darab_meret,
                     unsigned szalak);
