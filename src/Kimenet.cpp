#include "Kimenet.h"

#include "Hibak.h"
#include "Rendszer.h"

Kimenet::Kimenet(int fd, bool soronkent)
    : fd(fd), soronkent(soronkent), puffer(new char[Kapacitas]) {}

Kimenet::Kimenet(std::string &gyujto)
    : gyujto(&gyujto), puffer(new char[Kapacitas]) {}

Kimenet &Kimenet::Szabvanyos() {
  static Kimenet ki(KimenetFd, Terminal(KimenetFd));
  return ki;
}

void Kimenet::Helyet(std::size_t) { Urit(); }

void Kimenet::IrHosszu(std::string_view s) {
  Urit();
  if (s.size() < Kapacitas) {
    std::memcpy(puffer.get(), s.data(), s.size());
    hossz = s.size();
    return;
  }
  // Longer than the buffer: straight out, behind what was buffered.
  if (gyujto != nullptr)
    gyujto->append(s);
  else if (!MindKiir(fd, s.data(), s.size()))
    HibaKilepes(Hiba::IrasiHiba);
}

bool Kimenet::ProbalUrit() {
  bool rendben = true;
  if (gyujto != nullptr)
    gyujto->append(puffer.get(), hossz);
  else
    rendben = MindKiir(fd, puffer.get(), hossz);
  hossz = 0;
  return rendben;
}

void Kimenet::Urit() {
  if (!ProbalUrit())
    HibaKilepes(Hiba::IrasiHiba);
}
