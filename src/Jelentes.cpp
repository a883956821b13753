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

// The functions that run for every line are marked hot, here and in the
// reader (Infile, Felsorolo) and the number writer (SzamIr), for what that
// gives: GCC optimizes them, and the calls into them, as code that runs
// often, and puts them in .text.hot, which the GNU linker lays out together,
// behind the cold and start-up code and ahead of the ordinary code. It does
// not keep the per-line loop in one place: g++ 12 (Release) makes the loop
// of Bejaras in Vevok a function of its own in plain .text (Vevok only calls
// it), as are the workers' loop (Munkas) and the line splitter
// (Szovegfajl::Sor), and code that grows in front of .text.hot moves the hot
// functions too. What holds whatever moves is that every function of the
// core starts on a cache line (-falign-functions=64, CMakeLists.txt), so
// that its loops keep their place within cache lines: their speed was seen
// to change by 7 to 10% with their addresses alone, the instructions
// executed the same (a branch predictor's tables are indexed by addresses).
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
