// The quantity reader against strtof: the same value to the bit, the same
// verdict on the rest of the line, and, when the line reads on, the next
// word starting at the same byte. The bytes lie in a buffer of exactly their
// size, so that a read past its end is caught.
//
// Runs of many thousand digits or zeros are what break a number reader, and
// a fuzzer seldom grows an input that far by itself. Built with
// HOSSZU_FUTAMOK (as fuzz_mennyiseg_hosszu), a byte 27 followed by a count k
// in the input stands for the byte before it repeated another (k + 1) * 1024
// times, up to half a MiB in all. Such inputs take milliseconds each, so the
// plain target, which reads the input as it stands, is kept beside it.

#include "EgyszeruOlvasas.h"
#include "Mennyiseg.h"
#include "Referencia.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

#ifdef HOSSZU_FUTAMOK
constexpr bool Kibontando = true;
#else
constexpr bool Kibontando = false;
#endif
constexpr std::size_t Legfeljebb = std::size_t{1} << 19;

std::string Kibont(const std::uint8_t *adat, std::size_t meret) {
  std::string s;
  for (std::size_t i = 0; i < meret; ++i) {
    if (Kibontando && adat[i] == 27 && i + 1 < meret && !s.empty()) {
      std::size_t n = (std::size_t{adat[++i]} + 1) * 1024;
      s.append(std::min(n, Legfeljebb - std::min(Legfeljebb, s.size())),
               s.back());
    } else {
      s += static_cast<char>(adat[i]);
    }
  }
  return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *adat,
                                      std::size_t meret) {
  const std::string kibontva = Kibont(adat, meret);
  meret = kibontva.size();
  std::unique_ptr<char[]> szoveg(new char[meret]);
  if (meret > 0)
    std::memcpy(szoveg.get(), kibontva.data(), meret);
  const char *eleje = szoveg.get();
  float ertek = -1.0f;
  MennyisegOlvasas m = MennyisegOlvas(eleje, eleje + meret, ertek);
  ReferenciaOlvasas e = ReferenciaMennyiseg(std::string_view(eleje, meret));
  bool jo = UgyanazAFloat(ertek, e.ertek) && m.rendben == e.rendben &&
            (!e.rendben || m.vege == eleje + e.hossz);
  if (!jo) {
    std::fprintf(stderr,
                 "read %a (%s, %td bytes), expected %a (%s, %zu bytes)\n",
                 static_cast<double>(ertek), m.rendben ? "goes on" : "stops",
                 m.vege - eleje, static_cast<double>(e.ertek),
                 e.rendben ? "goes on" : "stops", e.hossz);
    std::abort();
  }
  return 0;
}
