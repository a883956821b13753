// The lines of the report.
#pragma once

#include "Felsorolo.h"
#include "Kimenet.h"

// The report line of one customer: the name and the total.
void VevoSor(Kimenet &ki, const Adat &a);

// VevoSor with room for the whole line made first: an output kept in memory
// that cannot grow then has nothing of the line, and the caller can go on
// as if the line had not been reached.
void EgeszVevoSor(Kimenet &ki, const Adat &a);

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
