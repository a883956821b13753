#include "Kimenet.h"

#include "Rendszer.h"

#include <cstdlib>
#include <cstring>

Kimenet &Kimenet::Szabvanyos() {
  static Kimenet ki(KimenetFd, Terminal(KimenetFd));
  return ki;
}

void Kimenet::IrUritve(std::string_view s) {
  Urit();
  if (s.size() < Kapacitas) {
    std::memcpy(puffer, s.data(), s.size());
    hossz = s.size();
  } else if (!MindKiir(fd, s.data(), s.size())) {
    HibaKilepes("Irasi hiba\n");
  }
}

bool Kimenet::Kiir() {
  bool rendben = MindKiir(fd, puffer, hossz);
  hossz = 0;
  return rendben;
}

void Kimenet::Urit() {
  if (!Kiir())
    HibaKilepes("Irasi hiba\n");
}

void HibaKilepes(std::string_view uzenet) {
  // What the report has written so far goes out first; if that fails too,
  // the message at hand is still the one to give.
  (void)Kimenet::Szabvanyos().Kiir();
  (void)MindKiir(HibaFd, uzenet.data(), uzenet.size());
  std::exit(1);
}
