// The failures' messages, giving up with one, and the reserve that lets a
// thread throw when memory has run out.

#include "Hibak.h"

#include "Rendszer.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool dobando = false;

// The thread's reserve for a throw. Below the sizes that malloc maps on
// their own, so that giving it back leaves it to malloc for the next small
// block rather than to the system; far above an exception and what an
// unwinder may ask for besides.
constexpr std::size_t TartalekMeret = 16 * 1024;
thread_local void *tartalek = nullptr;

// Set and read on the main thread only: the other threads fail under a
// HibaDobassal, which throws.
void (*urites)(void *) = nullptr;
void *urites_adat = nullptr;

void TartalekElengedese() {
  std::free(tartalek);
  tartalek = nullptr;
}
} // namespace

HibaDobassal::HibaDobassal() : elozo(dobando) {
  dobando = true;
  if (!elozo)
    (void)DobasraKesz();
}

HibaDobassal::~HibaDobassal() {
  if (!elozo)
    TartalekElengedese();
  dobando = elozo;
}

bool HibaDobassalFut() { return dobando; }

bool DobasraKesz() {
  if (tartalek == nullptr)
    tartalek = std::malloc(TartalekMeret);
  return tartalek != nullptr;
}

void MemoriaElfogyott() {
  if (dobando) {
    TartalekElengedese();
    throw std::bad_alloc();
  }
  HibaKilepes(Hiba::NincsMemoria);
}

void HibaElottiUrites(void (*urit)(void *), void *adat) {
  urites = urit;
  urites_adat = adat;
}

void HibaKilepes(Hiba h) {
  if (dobando) {
    TartalekElengedese();
    throw HibaKivetel{h};
  }
  // What the report has written so far goes out first; if that fails too,
  // the message at hand is still the one to give.
  if (urites != nullptr)
    urites(urites_adat);
  std::string_view uzenet = Uzenet(h);
  (void)MindKiir(HibaFd, uzenet.data(), uzenet.size());
  std::exit(1);
}
