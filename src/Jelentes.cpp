// The report's lines.

#include "Jelentes.h"

#include "Szamiras.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

extern const int KitevoJegyekSzama = KitevoJegyek();

namespace {

void SulyKiir(Kimenet &ki, float suly) {
  char *p = ki.Hely(SzamIrasHossz + 3);
  char *q = SzamIr(p, suly, KitevoJegyekSzama);
  q[0] = 'k';
  q[1] = 'g';
  q[2] = '\n';
  ki.Lep(static_cast<std::size_t>(q + 3 - p));
  ki.SorVege();
}

} // namespace

void VevoSorHosszu(Kimenet &ki, const Adat &a) {
  // Room for the whole line first. An output to a descriptor never grows:
  // Hely writes out what waits, and Foglal does nothing.
  const std::size_t hossz = VevoSorHossza(a);
  if (hossz <= Kimenet::Kapacitas)
    (void)ki.Hely(hossz);
  else
    ki.Foglal(ki.Tartalom().size() + hossz);
  ki.Ir(a.Nev);
  ki.Ir(VevoSorKozep);
  SulyKiir(ki, a.OsszSuly);
}

std::size_t VevoSorHossza(const Adat &a) {
  // A short name takes the room of 16 bytes (see VevoSor).
  return std::max(a.Nev.size(), RovidNev + 1) + VevoSorKozep.size() +
         SzamIrasHossz + 3;
}

void OsszesenSor(Kimenet &ki, float osszeg) {
  ki.Ir("A bolt napi eladott mennyisege: ");
  SulyKiir(ki, osszeg);
}
