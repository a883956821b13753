// The customers of the sales file one after another, each with its total.

#include "Felsorolo.h"

#include <utility>

Felsorolo::Felsorolo(std::string fn) { x.Nyit(std::move(fn)); }

void Felsorolo::NyitResz(int leiro, const Szakasz &sz, std::size_t kezdo) {
  sx = abnorm;
  x.NyitResz(leiro, sz, kezdo);
}

void Felsorolo::First() { x.Read(sx, dx); }

void Felsorolo::Bezar() { x.Zar(); }
