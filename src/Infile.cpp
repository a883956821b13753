#include "Infile.h"

#include "Kimenet.h"
#include "Mennyiseg.h"
#include "Szavak.h"

#include <string_view>

void Infile::Nyit(std::string fn) {
  if (!f.Nyit(fn))
    HibaKilepes("Hibas fajlnev\n");
}

void Infile::Read(Statusz &sf, Vasarlo &df) {
  std::string_view egysor;
  if (!f.Sor(egysor)) {
    if (f.Hibas())
      HibaKilepes("Olvasasi hiba\n");
    sf = abnorm;
    return;
  }
  const char *p = egysor.data();
  const char *const vege = p + egysor.size();
  p = ElvalasztoUtan(p, vege);
  if (p == vege) {
    // An empty line ends the data, and so does one of only whitespace: it
    // looks empty, and it holds no name to report.
    sf = abnorm;
    return;
  }
  sf = norm;
  const char *szo = p;
  p = SzoVege(p, vege);
  df.Nev.assign(szo, p);
  // clear() keeps the lists' storage, and short product names fit inside
  // their strings, so a line of the usual kind allocates nothing.
  df.Mennyisegek.clear();
  df.Termekek.clear();
  for (;;) {
    p = ElvalasztoUtan(p, vege);
    if (p == vege)
      break;
    szo = p;
    p = SzoVege(p, vege);
    df.Termekek.emplace_back(szo, p);
    // A product without a quantity behind it counts 0 kg.
    float ftmp;
    MennyisegOlvasas m = MennyisegOlvas(p, vege, ftmp);
    df.Mennyisegek.push_back(ftmp);
    if (!m.rendben)
      break; // the rest of a line with a malformed quantity is ignored
    p = m.vege;
  }
}

void Infile::Zar() { f.Zar(); }
