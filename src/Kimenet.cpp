// The output buffer, and its writes to a descriptor.

#include "Kimenet.h"

#include "Foglalas.h"
#include "Hibak.h"
#include "Rendszer.h"

#include <algorithm>

Kimenet::Kimenet(int fd, bool soronkent)
    : fd(fd), soronkent(soronkent), kapacitas(Kapacitas) {
  Noveles(puffer, Kapacitas);
}

Kimenet::Kimenet() : kapacitas(Kapacitas) { Noveles(puffer, Kapacitas); }

namespace {
// The standard output, registered with the failures for as long as it
// lives: a failure then writes out what the report has buffered before its
// message.
struct SzabvanyosKimenet {
  Kimenet ki{KimenetFd, Terminal(KimenetFd)};
  SzabvanyosKimenet() { HibaElottiUrites(Urites, &ki); }
  ~SzabvanyosKimenet() { HibaElottiUrites(nullptr, nullptr); }
  static void Urites(void *ki) {
    (void)static_cast<Kimenet *>(ki)->ProbalUrit();
  }
};
} // namespace

Kimenet &Kimenet::Szabvanyos() {
  static SzabvanyosKimenet sz;
  return sz.ki;
}

void Kimenet::Helyet(std::size_t n) {
  if (fd >= 0) {
    Urit();
    return;
  }
  // Doubled, so that the copies that realloc may make cost a constant a
  // byte in all.
  std::size_t uj = std::max(2 * kapacitas, hossz + n);
  Noveles(puffer, uj);
  kapacitas = uj;
}

void Kimenet::Foglal(std::size_t n) {
  if (fd >= 0 || n <= kapacitas)
    return;
  // An empty buffer is given up before the new one is had: nothing is to be
  // copied, and its memory is there for the next request.
  if (hossz == 0) {
    puffer.reset();
    kapacitas = 0;
  }
  Noveles(puffer, n);
  kapacitas = n;
}

void Kimenet::IrHosszu(std::string_view s) {
  if (fd < 0) {
    Helyet(s.size());
    std::memcpy(puffer.get() + hossz, s.data(), s.size());
    hossz += s.size();
    return;
  }
  Urit();
  if (s.size() < Kapacitas) {
    std::memcpy(puffer.get(), s.data(), s.size());
    hossz = s.size();
    return;
  }
  // Longer than the buffer: straight out, behind what was buffered.
  if (!MindKiir(fd, s.data(), s.size()))
    HibaKilepes(Hiba::IrasiHiba);
}

bool Kimenet::ProbalUrit() {
  if (fd < 0)
    return true; // kept in memory
  bool rendben = MindKiir(fd, puffer.get(), hossz);
  hossz = 0;
  return rendben;
}

void Kimenet::Urit() {
  if (!ProbalUrit())
    HibaKilepes(Hiba::IrasiHiba);
}
