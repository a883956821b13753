// napi_jelentes: a shop's daily sales report by weight.

#include "Felsorolo.h"
#include "Kimenet.h"
#include "Rendszer.h"
#include "Szamiras.h"
#include "Szavak.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The file name: one word from standard input. Separators in front are
// skipped, and the word ends before the next separator or at the end of the
// input. Bytes are read one at a time so that nothing behind the word is
// taken from the input. A read error ends the input. A word longer than any
// file name can be names no file: it is refused with "Hibas fajlnev" as soon
// as it is that long, so that an endless input is not read on and on.
std::string FajlnevBeolvasas() {
  const std::size_t korlat = UtvonalKorlat();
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
    if (szo.size() == korlat)
      HibaKilepes("Hibas fajlnev\n");
    szo.push_back(c);
  }
  return szo;
}

// Memory that runs out ends the program with a message, not with an abort:
// the new handler, which operator new and the reader's buffer call when an
// allocation fails.
[[noreturn]] void NincsMemoria() { HibaKilepes("Nincs eleg memoria\n"); }

void SulyKiir(Kimenet &ki, float suly) {
  char *p = ki.Hely(SzamIrasHossz + 3);
  char *q = SzamIr(p, suly);
  q[0] = 'k';
  q[1] = 'g';
  q[2] = '\n';
  ki.Lep(static_cast<std::size_t>(q + 3 - p));
  ki.SorVege();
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
  std::set_new_handler(NincsMemoria);
  Kimenet &ki = Kimenet::Szabvanyos();
  ki.Ir("Kerem az inputfajl nevet:\n");
  ki.Urit();
  std::string fname = FajlnevBeolvasas();
  Feladat(std::move(fname));
  ki.Urit();
  return 0;
}
