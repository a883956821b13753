// The sales file as a sequence of customers with their totals.
#pragma once

#include "Infile.h"
#include "Rendszer.h"

#include <cstddef>
#include <string>
#include <vector>

// One customer of the report: the name and the total quantity in kilograms.
struct Adat {
  std::string Nev;
  float OsszSuly;
};

// A name of at most RovidNev bytes, the usual kind, is copied as 16 bytes,
// a copy of a size known beforehand that takes a move or two, rather than
// by its own length, a call whose branches on the length the processor
// cannot foresee. The 16 bytes at a string's data() are its own when its
// storage holds 15 bytes and the terminator at least (see
// StringBelsoKapacitas), as a string's heap block is larger than what it
// keeps inside; the 16 bytes at a text of a Vasarlo may be read (see
// Vasarlo::SorTartalek).
inline constexpr std::size_t RovidNev = 15;
inline const bool TizenhatBajtos = StringBelsoKapacitas >= RovidNev;
static_assert(Vasarlo::SorTartalek >= RovidNev + 1);

// True when the 16 bytes at s.data() may be copied in place of s's bytes.
inline bool RovidNevkent(const std::string &s) {
  return TizenhatBajtos && s.size() <= RovidNev;
}

// The sum of v in list order, rounded to single precision after every
// addition, so that the rounding of the result is fixed. v is taken by
// reference: a copy would cost an allocation for every customer.
// Inline, as Current, which is in the loop over the customers.
inline float Osszegzes(const std::vector<float> &v) {
  float s = 0.0f;
  for (std::size_t i = 0; i < v.size(); ++i)
    s = s + v[i];
  return s;
}

class Felsorolo {
public:
  // Opens the file; when it cannot be opened the process ends here.
  explicit Felsorolo(std::string fn);
  // Not open yet: see NyitResz.
  Felsorolo() = default;

  // The customers of the stretch sz of a sales file open elsewhere, or of
  // the one this enumerator has open (see Szovegfajl::NyitResz), not yet
  // read. The buffers are kept: pages that are touched again cost no page
  // fault, unlike fresh ones.
  void NyitResz(int leiro, const Szakasz &sz,
                std::size_t kezdo = Szovegfajl::KezdoKapacitas);

  void First();
  // Inline, as the reading of the usual line (see Infile::Read).
  void Next() { x.Read(sx, dx); }
  // The last customer read; the empty customer (no name, total 0) before
  // the first successful read. Inline, in the loop over the customers (see
  // Feladat). The name is copied as told at RovidNev, and the bytes behind its
  // end that came along are cut off at once. One Adat, returned as it is: a
  // string made apart and moved into it would be copied again.
  Adat Current() const {
    const bool rovid = TizenhatBajtos && dx.Nev.size() <= RovidNev;
    Adat a{rovid ? std::string(dx.Nev.data(), RovidNev) : std::string(dx.Nev),
           Osszegzes(dx.Mennyisegek)};
    if (rovid)
      a.Nev.erase(dx.Nev.size());
    return a;
  }
  // True when the last read found no more customers.
  bool End() const { return sx == abnorm; }
  void Bezar();

  // The reading underneath (see Infile::Fajl).
  const Szovegfajl &Fajl() const { return x.Fajl(); }

protected:
  Statusz sx = abnorm;
  Vasarlo dx;
  Infile x;
};
