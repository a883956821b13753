// The report of a big regular file, made in pieces on several threads.
#pragma once

#include "Felsorolo.h"
#include "Kimenet.h"

#include <algorithm>

// Below this size a file is read in one go: threads would cost more than
// they bring. Their fixed cost (starting them, the first touch of the
// slots' and the readers' pages: some 2 ms of CPU time) is paid back from
// about 1.5 MiB on, but on 2 CPUs, every CPU against one, wall time of
// paired runs (bench/run sweeps the sizes), runs on different days gave:
// 1 MiB 0.96-0.99x, 2 MiB 0.92-1.13x, 4 MiB 1.00-1.42x, 8 MiB 1.09-1.40x.
// 4 MiB is the least size measured where two CPUs were never behind one.
inline constexpr long long DarabolasiKuszob = 4LL << 20;

// The share of the file that one thread reads at a time. The report lines of
// a piece wait in memory until the pieces before it are written, a few
// pieces a worker; the first touch of each page they fill costs a page fault
// (some microseconds), and pieces of 1 MiB cost some 900 of them on a file of
// a few MiB, more CPU time than the second CPU saved there. Smaller pieces
// cost a hand-over between threads each: at 128 KiB those cost more than the
// faults they save.
inline constexpr long long DarabMeret = 256LL << 10;

// On a bigger file the pieces grow with it, up to LegnagyobbDarab: every
// piece costs a hand-over between the threads (the writer woken, a switch of
// threads: tens of microseconds), and over hundreds of MiB those cost more
// than the first touch of bigger slots' pages, which is paid once. Measured
// on a 512 MiB file on 2 CPUs, pieces of 256 KiB took 8% more CPU time and
// wall time than pieces of 1 MiB (3004 against 774 switches of threads).
// Up to 64 MiB the pieces stay DarabMeret.
inline constexpr long long LegnagyobbDarab = 1LL << 20;
inline constexpr long long DarabMeretFajlhoz(long long meret) {
  return std::clamp(meret / 256, DarabMeret, LegnagyobbDarab);
}

// The whole report of t, not yet read: a big regular file is read in pieces
// on every CPU the process may use (DarabosJelentes), any other file in one
// go (EgybenJelentes); the report is the same byte for byte.
void NapiJelentes(Felsorolo &t, Kimenet &ki);

// How many threads read pieces side by side: the CPUs the process may run
// on, at most 16.
unsigned DarabolasiSzalak();

// Writes the report of the open regular file leiro, meret bytes long when it
// was opened, to ki: every customer's line and the total line, byte for byte
// as one reading from front to back gives them. szalak workers each make
// pieces of the report from shares of about darab_meret bytes, with the same
// reader and report lines as the whole file; the calling thread writes the
// pieces' lines in file order, reads itself each line that crosses from one
// share into the next, and adds the totals to the shop's total one by one,
// in order. What ends the data (an empty or blank line, a Ctrl-Z) ends it in
// the same place, and the pieces behind are not used. What was appended to
// the file since it was opened is read by the calling thread alone, in
// order, as the reading from front to back would read it.
//
// A read error or a file cut short ends the process as it does when the
// file is read in one go, after the lines before the fault. When a worker,
// or the start of the workers, runs out of memory, the workers stop and the
// rest of the report is made in the calling thread alone; when no worker can
// be started, all of it is.
void DarabosJelentes(int leiro, long long meret, long long darab_meret,
                     unsigned szalak, Kimenet &ki);
