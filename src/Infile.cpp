#include "Infile.h"

#include "Hibak.h"
#include "Mennyiseg.h"
#include "Szavak.h"

#include <cstddef>
#include <string_view>

namespace {
// Lines longer than this have their words counted before they are read.
constexpr std::size_t HosszuSor = std::size_t{1} << 16;
} // namespace

void Infile::Nyit(std::string fn) {
  if (!f.Nyit(fn))
    HibaKilepes(Hiba::HibasFajlnev);
}

void Infile::NyitResz(int leiro, long long kezdet, long long sor_hatar,
                      long long bajt_hatar, long long meret) {
  f.NyitResz(leiro, kezdet, sor_hatar, bajt_hatar, meret);
}

void Infile::Read(Statusz &sf, Vasarlo &df) {
  std::string_view egysor;
  if (!f.Sor(egysor)) {
    if (f.Hibas())
      HibaKilepes(Hiba::OlvasasiHiba);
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
  if (static_cast<std::size_t>(vege - p) > HosszuSor) {
    // A long line gets its lists sized once, from a count of its words:
    // grown step by step, they would hold the old and the new storage at
    // once at every step, at the last one twice the memory they end with.
    std::size_t szavak = 0;
    for (const char *q = ElvalasztoUtan(p, vege); q != vege;
         q = ElvalasztoUtan(SzoVege(q, vege), vege))
      ++szavak;
    df.Termekek.reserve((szavak + 1) / 2);
    df.Mennyisegek.reserve((szavak + 1) / 2);
  }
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
