// The report of a big regular file, made in pieces on several threads.
#pragma once

#include "Kimenet.h"

// Below this size a file is read in one go: threads would cost more than
// they bring.
inline constexpr long long DarabolasiKuszob = 4LL << 20;

// The share of the file that one thread reads at a time.
inline constexpr long long DarabMeret = 1LL << 20;

// How many threads read pieces side by side: the CPUs the process may run
// on, at most 16.
unsigned DarabolasiSzalak();

// Writes the report of the open regular file leiro, meret bytes long when it
// was opened, to ki: every customer's line and the total line, byte for byte
// as reading the file from front to back gives them. szalak threads each
// read pieces of about darab_meret bytes, cut after LF bytes, with the same
// reader and report loop as the whole file; the calling thread writes the
// pieces' lines in file order and adds their totals to the shop's total one
// by one, in order. What ends the data (an empty or blank line, a Ctrl-Z)
// ends it in the same place, and the pieces behind are not used. A read
// error, a file cut short or memory running out ends the process as it does
// when the file is read in one go, after the lines before the fault.
//
// False when no thread could be started; nothing is read or written then.
bool DarabosJelentes(int leiro, long long meret, long long darab_meret,
                     unsigned szalak, Kimenet &ki);
