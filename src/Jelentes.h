// The report: a line for each customer and the shop's total.
#pragma once

#include "Felsorolo.h"
#include "Kimenet.h"
#include "Szamiras.h"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

// The exponent's least number of digits (see KitevoJegyek), read once when
// the program starts: nothing in the program changes its environment, and
// the threads that make pieces of the report then need not read it at all.
extern const int KitevoJegyekSzama;

// The text between a customer's name and total.
inline constexpr std::string_view VevoSorKozep = " vasarolt mennyisege:";

// VevoSor for a name that is not short (see RovidNev).
void VevoSorHosszu(Kimenet &ki, const Adat &a);

// The report line of one customer: the name and the total, written whole or
// not at all: room for all of it is made first, so that an output kept in
// memory that cannot grow holds nothing of the line. Inline, so that every
// loop over the customers has it in place (see Jelentes::Vevo).
inline void VevoSor(Kimenet &ki, const Adat &a) {
  if (!RovidNevkent(a.Nev)) {
    VevoSorHosszu(ki, a);
    return;
  }
  // The usual line, room for all of it made at once: a short name as 16
  // bytes (see RovidNev), the text behind it over the bytes that came along.
  char *const eleje =
      ki.Hely(RovidNev + 1 + VevoSorKozep.size() + SzamIrasHossz + 3);
  std::memcpy(eleje, a.Nev.data(), RovidNev + 1);
  char *p = eleje + a.Nev.size();
  std::memcpy(p, VevoSorKozep.data(), VevoSorKozep.size());
  p = SzamIr(p + VevoSorKozep.size(), a.OsszSuly, KitevoJegyekSzama);
  p[0] = 'k';
  p[1] = 'g';
  p[2] = '\n';
  ki.Lep(static_cast<std::size_t>(p + 3 - eleje));
  ki.SorVege();
}

// The room that VevoSor asks for a, at least the bytes it writes.
std::size_t VevoSorHossza(const Adat &a);

// The closing line with the shop's total.
void OsszesenSor(Kimenet &ki, float osszeg);

// Where a customer's total goes: added to the shop's total, or kept in a
// list in file order.
inline void Hozzaadas(float &osszeg, float o) { osszeg = osszeg + o; }
inline void Hozzaadas(std::vector<float> &osszegek, float o) {
  osszegek.push_back(o);
}

// The report on ki: each customer's line in file order, and the shop's
// total, the customers' totals added in file order, each sum rounded to
// single precision (Jelentes<float>). The total starts at 0: that gives the
// same sums as starting from the first customer's total (a customer's total
// is never -0), and a file without customers a total of 0 and no customer
// line.
//
// A piece of the report made on another thread keeps its customers' totals
// in a list instead (Jelentes<std::vector<float> &>), for the report of the
// file to add where the piece stands (Beillesztes): float addition is not
// associative, so a piece's totals cannot be summed apart. The kind is the
// type's, not a flag's, so that no customer pays for a test of it.
template <typename Osszeg> class Jelentes {
public:
  explicit Jelentes(Kimenet &ki) : ki(ki), osszeg() {}
  Jelentes(Kimenet &ki, Osszeg osszeg) : ki(ki), osszeg(osszeg) {}
  Jelentes(const Jelentes &) = delete;
  Jelentes &operator=(const Jelentes &) = delete;

  // One customer: its line, then its total. The total is counted only once
  // the line is written, so that a caller that runs out of memory here can
  // take the customer up again with nothing counted twice.
  void Vevo(const Adat &a) {
    VevoSor(ki, a);
    Hozzaadas(osszeg, a.OsszSuly);
  }

  // A piece made apart, the customers that follow those already here: its
  // lines, then its totals added one by one in file order, as Vevo would
  // have added them.
  void Beillesztes(std::string_view sorok,
                   const std::vector<float> &darab_osszegek) {
    ki.Ir(sorok);
    ki.SorVege();
    // Added up in a local: the list's floats might be osszeg itself for all
    // the compiler knows, which would load and store it for each of them.
    float s = osszeg;
    for (float o : darab_osszegek)
      Hozzaadas(s, o);
    osszeg = s;
  }

  // The closing line, with the total of the customers so far.
  void Osszesen() { OsszesenSor(ki, osszeg); }

protected:
  Kimenet &ki;
  Osszeg osszeg;
};

Jelentes(Kimenet &)->Jelentes<float>;
Jelentes(Kimenet &, std::vector<float> &)->Jelentes<std::vector<float> &>;
