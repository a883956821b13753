// The lines of the report.
#pragma once

#include "Felsorolo.h"
#include "Kimenet.h"

// The report line of one customer: the name and the total.
void VevoSor(Kimenet &ki, const Adat &a);

// The most bytes that VevoSor writes for a: a caller that must write the
// line whole or not at all makes room for it first. That caller is not
// here: a second call of VevoSor in Jelentes.cpp would keep the compiler
// from inlining it into the loop of Vevok (1% more instructions a line).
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
