// The block reader and the scalar reader of a customer line side by side,
// for the tests and the fuzz target that hold one to the other.
#pragma once

#include "Infile.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One line as a reader gave it: the status, the record after the read (the
// quantities as bit patterns, so that -0 and every NaN count), and where
// the reader said the line ends, from the start of the bytes.
struct OlvasottSor {
  Statusz sf;
  std::string nev;
  std::vector<std::string> termekek;
  std::vector<std::uint32_t> mennyisegek;
  std::ptrdiff_t vege;
  bool operator==(const OlvasottSor &) const = default;
};

using SorOlvaso = SorOlvasoFv;

// The block readers this program has for the processor it runs on, each
// with its name: SorOlvasasBlokkos always (the scalar reader itself where
// there are no block masks), and the AVX-512 one where there is one.
struct BlokkOlvaso {
  const char *nev;
  SorOlvaso olvaso;
};
inline std::vector<BlokkOlvaso> BlokkOlvasok() {
  std::vector<BlokkOlvaso> v{{"SorOlvasasBlokkos", SorOlvasasBlokkos}};
  if (SorOlvasasAvx512 != nullptr)
    v.push_back({"SorOlvasasAvx512", SorOlvasasAvx512});
  return v;
}

// Every line of [eleje, vege) in turn, as Infile::Read hands them over: a
// line with all the bytes behind it up to vege, and the bytes up to
// olvashato readable; until a line ends the data or the bytes run out.
inline std::vector<OlvasottSor> SoronkentOlvas(SorOlvaso olvaso,
                                               const char *eleje,
                                               const char *vege,
                                               const char *olvashato) {
  std::vector<OlvasottSor> ki;
  Vasarlo df{"elozo", {"bab"}, {9.0f}};
  for (const char *p = eleje; p < vege;) {
    Statusz sf = norm;
    const char *sor_vege = olvaso(p, vege, olvashato, sf, df);
    OlvasottSor s{sf,
                  std::string(df.Nev),
                  {df.Termekek.begin(), df.Termekek.end()},
                  {},
                  sor_vege - eleje};
    for (float m : df.Mennyisegek)
      s.mennyisegek.push_back(std::bit_cast<std::uint32_t>(m));
    ki.push_back(std::move(s));
    if (sf == abnorm)
      break;
    p = sor_vege + 1;
  }
  return ki;
}

// The bytes as a reader's buffer holds them: tartalom, then tobblet bytes
// of toltes that are readable but no part of the data. The buffer is
// allocated to exactly that size, so that a sanitizer sees any read past
// it.
class OlvasoPuffer {
public:
  OlvasoPuffer(std::string_view tartalom, std::size_t tobblet,
               char toltes = 'x')
      : meret(tartalom.size()), puffer(new char[tartalom.size() + tobblet]) {
    std::memcpy(puffer.get(), tartalom.data(), tartalom.size());
    std::memset(puffer.get() + meret, toltes, tobblet);
    olvashato = puffer.get() + meret + tobblet;
  }

  std::vector<OlvasottSor> Olvas(SorOlvaso olvaso) const {
    return SoronkentOlvas(olvaso, puffer.get(), puffer.get() + meret,
                          olvashato);
  }

protected:
  std::size_t meret;
  std::unique_ptr<char[]> puffer;
  const char *olvashato;
};
