// The customers of the sales file one after another, each with its total.

#include "Felsorolo.h"

#include <utility>

// Hot: run for every line (see Jelentes.cpp).
[[gnu::hot]] float Osszegzes(const std::vector<float> &v) {
  float s = 0.0f;
  for (std::size_t i = 0; i < v.size(); ++i)
    s = s + v[i];
  return s;
}

Felsorolo::Felsorolo(std::string fn) { x.Nyit(std::move(fn)); }

Felsorolo::Felsorolo(int leiro, long long kezdet, long long sor_hatar,
                     long long bajt_hatar, long long meret) {
  x.NyitResz(leiro, kezdet, sor_hatar, bajt_hatar, meret);
}

void Felsorolo::NyitResz(int leiro, long long kezdet, long long sor_hatar,
                         long long bajt_hatar, long long meret,
                         std::size_t kezdo) {
  sx = abnorm;
  x.NyitResz(leiro, kezdet, sor_hatar, bajt_hatar, meret, kezdo);
}

void Felsorolo::First() { x.Read(sx, dx); }

// The name is copied as told at RovidNev, and the bytes behind its end that
// came along are cut off at once. One Adat, returned as it is: a string
// made apart and moved into it would be copied again.
[[gnu::hot]] Adat Felsorolo::Current() const {
  const bool rovid = RovidNevkent(dx.Nev);
  Adat a{rovid ? std::string(dx.Nev.data(), RovidNev) : dx.Nev,
         Osszegzes(dx.Mennyisegek)};
  if (rovid)
    a.Nev.erase(dx.Nev.size());
  return a;
}

void Felsorolo::Bezar() { x.Zar(); }
