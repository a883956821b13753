// napi_jelentes: a shop's daily sales report by weight.

#include "Felsorolo.h"
#include "Kimenet.h"
#include "Rendszer.h"
#include "Szamiras.h"
#include "Szavak.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

// One word from standard input: separators in front are skipped, and the
// word ends before the next separator or at the end of the input. Bytes are
// read one at a time so that nothing behind the word is taken from the
// input. A read error ends the input.
std::string SzoBeolvasas() {
  std::string szo;
  char c;
  for (;;) {
    if (Olvasas(BemenetFd, &c, 1) != 1)
      break;
    if (Elvalaszto(c)) {
      if (szo.empty())
        continue;
      break;
    }
    szo.push_back(c);
  }
  return szo;
}

void SulyKiir(Kimenet &ki, float suly) {
  char *p = ki.Hely(SzamIrasHossz + 3);
  char *q = SzamIr(p, suly);
  q[0] = 'k';
  q[1] = 'g';
  q[2] = '\n';
  ki.Lep(static_cast<std::size_t>(q + 3 - p));
}

} // namespace

void Feladat(std::string fajlnev) {
  Felsorolo t(std::move(fajlnev));
  Kimenet &ki = Kimenet::Szabvanyos();
  // Starting from 0 gives the same sums as starting from the first
  // customer's total (a customer's total is never -0), and a file without
  // customers reports a total of 0 and no customer line.
  float Osszmennyiseg = 0.0f;
  for (t.First(); !t.End(); t.Next()) {
    Adat a = t.Current();
    Osszmennyiseg = Osszmennyiseg + a.OsszSuly;
    ki.Ir(a.Nev);
    ki.Ir(" vasarolt mennyisege:");
    SulyKiir(ki, a.OsszSuly);
  }
  ki.Ir("A bolt napi eladott mennyisege: ");
  SulyKiir(ki, Osszmennyiseg);
}

int main() {
  Kimenet &ki = Kimenet::Szabvanyos();
  ki.Ir("Kerem az inputfajl nevet:\n");
  ki.Urit();
  std::string fname = SzoBeolvasas();
  Feladat(std::move(fname));
  ki.Urit();
  return 0;
}
