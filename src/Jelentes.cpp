// The report's lines and the loop that writes one for every customer.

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

// The functions that run for every line are marked hot, here and in the
// reader (Infile, Felsorolo) and the number writer (SzamIr), for what that
// gives: GCC optimizes them, and the calls into them, as code that runs
// often, and puts them in .text.hot, which the GNU linker lays out together,
// behind the cold and start-up code and ahead of the ordinary code. It does
// not keep the per-line loop in one place: the workers' loop (Munkas) and
// the line splitter (Szovegfajl::Sor) are in plain .text, and code that
// grows in front of .text.hot moves the hot functions too. What holds whatever
// moves is that every function of the core starts on a cache line
// (-falign-functions=64, CMakeLists.txt), so that its loops keep their place
// within cache lines: their speed was seen to change by 7 to 10% with their
// addresses alone, the instructions executed the same (a branch predictor's
// tables are indexed by addresses).
// Flattened: the loop of Bejaras, the usual line's reading up to the call
// of the block reader, and VevoSor are compiled into this one function.
// Left to itself, g++ 12 (Release) made the loop a function of its own that
// Vevok only called, and VevoSor a call from it, which cost some 18
// instructions a line.
[[gnu::hot, gnu::flatten]] float Vevok(Felsorolo &t, Kimenet &ki,
                                       float osszeg) {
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
