#include "Kimenet.h"

#include "Hibak.h"
#include "Rendszer.h"

#include <algorithm>

Kimenet::Kimenet(int fd, bool soronkent)
    : fd(fd), soronkent(soronkent), sajat(new char[Kapacitas]),
      puffer(sajat.get()), kapacitas(Kapacitas) {}

Kimenet::Kimenet(std::string &gyujto)
    : gyujto(&gyujto), puffer(gyujto.data()), kapacitas(gyujto.size()),
      hossz(gyujto.size()) {}

Kimenet::~Kimenet() {
  if (gyujto != nullptr)
    gyujto->resize(hossz);
}

Kimenet &Kimenet::Szabvanyos() {
  static Kimenet ki(KimenetFd, Terminal(KimenetFd));
  return ki;
}

void Kimenet::Helyet(std::size_t n) {
  if (gyujto == nullptr) {
    Urit();
    return;
  }
  gyujto->resize(std::max({2 * kapacitas, hossz + n, std::size_t{256}}));
  puffer = gyujto->data();
  kapacitas = gyujto->size();
}

void Kimenet::IrHosszu(std::string_view s) {
  if (gyujto != nullptr || s.size() < Kapacitas) {
    Helyet(s.size());
    if (s.size() <= kapacitas - hossz) {
      std::memcpy(puffer + hossz, s.data(), s.size());
      hossz += s.size();
      return;
    }
  }
  // Longer than the buffer: straight out, behind what is buffered.
  Urit();
  if (!MindKiir(fd, s.data(), s.size()))
    HibaKilepes(Hiba::IrasiHiba);
}

bool Kimenet::ProbalUrit() {
  if (gyujto != nullptr) {
    gyujto->resize(hossz);
    puffer = gyujto->data();
    kapacitas = hossz;
    return true;
  }
  bool rendben = MindKiir(fd, puffer, hossz);
  hossz = 0;
  return rendben;
}

void Kimenet::Urit() {
  if (!ProbalUrit())
    HibaKilepes(Hiba::IrasiHiba);
}
