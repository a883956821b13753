// The report as the program makes it, for the tests that compare reports:
// the pass over the customers, read in one go or after the pieces.
#pragma once

#include "Darabolas.h"
#include "Felsorolo.h"
#include "Jelentes.h"
#include "Kimenet.h"

// The report of t, not yet read, on ki, read from front to back in one
// thread.
inline void EgybenJelentes(Felsorolo &t, Kimenet &ki) {
  Jelentes j(ki);
  for (t.First(); !t.End(); t.Next())
    j.Vevo(t.Current());
  j.Osszesen();
}

// The same report of the regular file open at leiro, meret bytes long, with
// pieces of darab_meret bytes read on szalak threads first.
inline void DarabosJelentes(int leiro, long long meret, long long darab_meret,
                            unsigned szalak, Kimenet &ki) {
  Felsorolo t;
  t.NyitResz(leiro, {.fajl_meret = meret});
  Jelentes j(ki);
  DarabokbanOlvas(t, j, darab_meret, szalak);
  for (t.First(); !t.End(); t.Next())
    j.Vevo(t.Current());
  j.Osszesen();
}
