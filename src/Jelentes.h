// The lines of the report.
#pragma once

#include "Felsorolo.h"
#include "Kimenet.h"
#include "Szamiras.h"

#include <cstddef>
#include <cstring>
#include <string_view>

// The exponent's least number of digits (see KitevoJegyek), read once when
// the program starts: nothing in the program changes its environment, and
// the threads that make pieces of the report then need not read it at all.
extern const int KitevoJegyekSzama;

// The text between a customer's name and total.
inline constexpr std::string_view VevoSorKozep = " vasarolt mennyisege:";

// VevoSor for a name that is not short (see RovidNev).
void VevoSorHosszu(Kimenet &ki, const Adat &a);

// The report line of one customer: the name and the total. Inline, so that
// every loop over the customers has it in place (see Vevok).
inline void VevoSor(Kimenet &ki, const Adat &a) {
  if (!RovidNevkent(a.Nev)) {
    VevoSorHosszu(ki, a);
    return;
  }
  // The usual line, room for all of it made at once: a short name as 16
  // bytes (see RovidNev), the text behind it over the bytes that came along.
  char *const eleje =
      ki.Hely(RovidNev + 1 + VevoSorKozep.size() + SzamIrasHossz + 3);
  std::memcpy(eleje, a.Nev.data(), RovidNev + 1);
  char *p = eleje + a.Nev.size();
  std::memcpy(p, VevoSorKozep.data(), VevoSorKozep.size());
  p = SzamIr(p + VevoSorKozep.size(), a.OsszSuly, KitevoJegyekSzama);
  p[0] = 'k';
  p[1] = 'g';
  p[2] = '\n';
  ki.Lep(static_cast<std::size_t>(p + 3 - eleje));
  ki.SorVege();
}

// The room that VevoSor asks for a, at least the bytes it writes: a caller
// that must write the line whole or not at all makes room for it first, so
// that VevoSor then finds it there.
std::size_t VevoSorHossza(const Adat &a);

// The closing line with the shop's total.
void OsszesenSor(Kimenet &ki, float osszeg);

// Hands every customer that t delivers, from First until End, to sor in
// file order; sor returns false to stop there. False when it was stopped.
// The one loop over the customers, for every driver of the report: inline,
// it costs what the loop written out in place does.
template <typename Sor> bool Bejaras(Felsorolo &t, Sor sor) {
  for (t.First(); !t.End(); t.Next())
    if (!sor(t.Current()))
      return false;
  return true;
}

// The report line of every customer that t delivers, from First until End;
// each customer's total is added to osszeg in file order, and the sum is
// returned.
float Vevok(Felsorolo &t, Kimenet &ki, float osszeg);

// The whole report of t read in one go: every customer's line, then the
// total line.
void EgybenJelentes(Felsorolo &t, Kimenet &ki);
