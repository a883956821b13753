// The number writer against snprintf: any float, under every kind of
// PRINTF_EXPONENT_DIGITS, must come out as the plain reference writes it,
// and within the room that SzamIr promises to need.

#include "EgyszeruOlvasas.h"
#include "Referencia.h"
#include "Szamiras.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Kornyezet {
  const char *ertek; // nullptr: unset
  int kitevo_jegyek;
};

const Kornyezet Kornyezetek[] = {
    {nullptr, 3}, {"2", 2},  {"0", 2}, {"1x", 2}, {"3", 3},
    {"", 3},      {"29", 2}, {"x", 3}, {"-2", 3}, {" 2", 3},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *adat,
                                      std::size_t meret) {
  if (meret < sizeof(float))
    return 0;
  float x;
  std::memcpy(&x, adat, sizeof x);
  const Kornyezet &k =
      Kornyezetek[meret > sizeof x ? adat[sizeof x] % (sizeof Kornyezetek /
                                                       sizeof Kornyezetek[0])
                                   : 0];
  if (k.ertek == nullptr)
    ::unsetenv("PRINTF_EXPONENT_DIGITS");
  else
    ::setenv("PRINTF_EXPONENT_DIGITS", k.ertek, 1);

  // Exactly the promised room, so that the address sanitizer sees a byte
  // written beyond it.
  std::unique_ptr<char[]> hely(new char[SzamIrasHossz]);
  char *vege = SzamIr(hely.get(), x, KitevoJegyek());
  std::string kapott(hely.get(), vege);
  std::string elvart = ReferenciaSzam(x, k.kitevo_jegyek);
  if (kapott != elvart) {
    std::uint32_t bitek;
    std::memcpy(&bitek, &x, sizeof bitek);
    std::fprintf(stderr,
                 "float 0x%08x, PRINTF_EXPONENT_DIGITS=%s: '%s', "
                 "expected '%s'\n",
                 static_cast<unsigned>(bitek), k.ertek ? k.ertek : "(unset)",
                 kapott.c_str(), elvart.c_str());
    std::abort();
  }
  return 0;
}
