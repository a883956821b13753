// The customers of the sales file one after another, each with its total.

#include "Felsorolo.h"

#include <utility>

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

void Felsorolo::Bezar() { x.Zar(); }
