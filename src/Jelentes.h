// The lines of the report.
#pragma once

#include "Felsorolo.h"
#include "Kimenet.h"

#include <vector>

// Writes the report line of every customer that t delivers, from First until
// End, to ki. Each customer's total is added to osszeg in file order or, when
// osszegek is given, appended to osszegek instead, for a sum made later.
void VevoSorok(Felsorolo &t, Kimenet &ki, float &osszeg,
               std::vector<float> *osszegek);

// The closing line with the shop's total.
void OsszesenSor(Kimenet &ki, float osszeg);

// The whole report of t read in one go: every customer's line, then the
// total line.
void EgybenJelentes(Felsorolo &t, Kimenet &ki);
