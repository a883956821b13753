/*
 * Reads each line with one index moving through name, then product and quantity by turns; totals
 * and comparisons use those quantities.
 */
#include "EgyszeruOlvasas.h"

#include "Referencia.h"
#include "TesztSeged.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::vector<EgyszeruVasarlo> EgyszeruBeolvas(std::string_view adat) {
  std::vector<EgyszeruVasarlo> vevok;
  for (std::string_view sor : AdatSorok(adat)) {
    std::size_t j = 0;
    EgyszeruVasarlo v;
    v.nev = KovetkezoSzo(sor, j);
    for (;;) {
      std::string termek(KovetkezoSzo(sor, j));
      if (termek.empty())
        break;
      ReferenciaOlvasas m = ReferenciaMennyiseg(sor.substr(j));
      v.termekek.push_back(termek);
      // Stored before the verdict is checked, so a quantity that stops the line still counts and
      // both vectors stay equally long.
      v.mennyisegek.push_back(m.ertek);
      if (!m.rendben)
        break;
      j += m.hossz;
    }
    vevok.push_back(v);
  }
  return vevok;
}

float EgyszeruOsszeg(const std::vector<float> &v) {
  float s = 0.0f;
  for (float x : v)
    s = s + x;
  return s;
}

bool UgyanazAFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  // Comparing bits tells 0.0f from -0.0f, which == would not.
  return std::memcmp(&a, &b, sizeof a) == 0;
}
