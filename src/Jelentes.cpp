// The report's lines and the loop that writes one for every customer.

#include "Jelentes.h"

#include "Szamiras.h"

#include <cstddef>

namespace {

// Read once: nothing in the program changes its environment, and the
// threads that make pieces of the report then need not read it at all.
const int kitevo_jegyek = KitevoJegyek();

void SulyKiir(Kimenet &ki, float suly) {
  char *p = ki.Hely(SzamIrasHossz + 3);
  char *q = SzamIr(p, suly, kitevo_jegyek);
  q[0] = 'k';
  q[1] = 'g';
  q[2] = '\n';
  ki.Lep(static_cast<std::size_t>(q + 3 - p));
  ki.SorVege();
}

constexpr std::string_view Vasarolt = " vasarolt mennyisege:";

} // namespace

// The functions that run for every line are marked hot: the compiler and
// the linker keep them together, ahead of the program's ordinary code, so
// that a change there does not move them. Their speed was seen to change by
// 7 to 10% with their addresses alone, the instructions executed the same
// (a branch predictor's tables are indexed by addresses).
[[gnu::hot]] void VevoSor(Kimenet &ki, const Adat &a) {
  ki.Ir(a.Nev);
  ki.Ir(Vasarolt);
  SulyKiir(ki, a.OsszSuly);
}

std::size_t VevoSorHossza(const Adat &a) {
  return a.Nev.size() + Vasarolt.size() + SzamIrasHossz + 3;
}

void OsszesenSor(Kimenet &ki, float osszeg) {
  ki.Ir("A bolt napi eladott mennyisege: ");
  SulyKiir(ki, osszeg);
}

[[gnu::hot]] float Vevok(Felsorolo &t, Kimenet &ki, float osszeg) {
  Bejaras(t, [&](const Adat &a) {
    osszeg = osszeg + a.OsszSuly;
    VevoSor(ki, a);
    return true;
  });
  return osszeg;
}

void EgybenJelentes(Felsorolo &t, Kimenet &ki) {
  // Starting from 0 gives the same sums as starting from the first
  // customer's total (a customer's total is never -0), and a file without
  // customers reports a total of 0 and no customer line.
  OsszesenSor(ki, Vevok(t, ki, 0.0f));
}
