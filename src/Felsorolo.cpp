#include "Felsorolo.h"

#include <utility>

float Osszegzes(const std::vector<float> &v) {
  float s = 0.0f;
  for (std::size_t i = 0; i < v.size(); ++i)
    s = s + v[i];
  return s;
}

Felsorolo::Felsorolo(std::string fn) { x.Nyit(std::move(fn)); }

Felsorolo::Felsorolo(int leiro, long long kezdet, long long veg,
                     long long meret) {
  x.NyitDarab(leiro, kezdet, veg, meret);
}

void Felsorolo::First() { x.Read(sx, dx); }

void Felsorolo::Next() { x.Read(sx, dx); }

Adat Felsorolo::Current() const {
  return Adat{dx.Nev, Osszegzes(dx.Mennyisegek)};
}

bool Felsorolo::End() const { return sx == abnorm; }

void Felsorolo::Bezar() { x.Zar(); }
