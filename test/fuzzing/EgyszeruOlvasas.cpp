#include "EgyszeruOlvasas.h"

#include "Referencia.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool EgyszeruElvalaszto(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

std::vector<EgyszeruVasarlo> EgyszeruBeolvas(std::string_view adat) {
  adat = adat.substr(0, adat.find('\x1a'));
  std::vector<EgyszeruVasarlo> vevok;
  std::size_t i = 0;
  while (i < adat.size()) {
    std::size_t lf = adat.find('\n', i);
    std::string_view sor;
    if (lf == std::string_view::npos) {
      sor = adat.substr(i);
      i = adat.size();
    } else {
      sor = adat.substr(i, lf - i);
      i = lf + 1;
      if (!sor.empty() && sor.back() == '\r')
        sor.remove_suffix(1);
    }
    std::size_t j = 0;
    auto szo = [&]() {
      while (j < sor.size() && EgyszeruElvalaszto(sor[j]))
        ++j;
      std::size_t eleje = j;
      while (j < sor.size() && !EgyszeruElvalaszto(sor[j]))
        ++j;
      return std::string(sor.substr(eleje, j - eleje));
    };
    EgyszeruVasarlo v;
    v.nev = szo();
    if (v.nev.empty())
      break;
    for (;;) {
      std::string termek = szo();
      if (termek.empty())
        break;
      ReferenciaOlvasas m = ReferenciaMennyiseg(sor.substr(j));
      v.termekek.push_back(termek);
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
  return std::memcmp(&a, &b, sizeof a) == 0;
}
