#include "Jelentes.h"

#include "Szamiras.h"

#include <cstddef>

namespace {

void SulyKiir(Kimenet &ki, float suly) {
  char *p = ki.Hely(SzamIrasHossz + 3);
  char *q = SzamIr(p, suly);
  q[0] = 'k';
  q[1] = 'g';
  q[2] = '\n';
  ki.Lep(static_cast<std::size_t>(q + 3 - p));
  ki.SorVege();
}

} // namespace

void VevoSorok(Felsorolo &t, Kimenet &ki, float &osszeg,
               std::vector<float> *osszegek) {
  for (t.First(); !t.End(); t.Next()) {
    Adat a = t.Current();
    if (osszegek != nullptr)
      osszegek->push_back(a.OsszSuly);
    else
      osszeg = osszeg + a.OsszSuly;
    ki.Ir(a.Nev);
    ki.Ir(" vasarolt mennyisege:");
    SulyKiir(ki, a.OsszSuly);
  }
}

void OsszesenSor(Kimenet &ki, float osszeg) {
  ki.Ir("A bolt napi eladott mennyisege: ");
  SulyKiir(ki, osszeg);
}

void EgybenJelentes(Felsorolo &t, Kimenet &ki) {
  // Starting from 0 gives the same sums as starting from the first
  // customer's total (a customer's total is never -0), and a file without
  // customers reports a total of 0 and no customer line.
  float Osszmennyiseg = 0.0f;
  VevoSorok(t, ki, Osszmennyiseg, nullptr);
  OsszesenSor(ki, Osszmennyiseg);
}
