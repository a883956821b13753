#include "Kimenet.h"

#include "Rendszer.h"

#include <cstdlib>
#include <cstring>

namespace {
thread_local bool darab_szal = false;
} // namespace

Kimenet &Kimenet::Szabvanyos() {
  static Kimenet ki(KimenetFd, Terminal(KimenetFd));
  return ki;
}

void Kimenet::IrUritve(std::string_view s) {
  if (!Atad(s))
    HibaKilepes("Irasi hiba\n");
}

bool Kimenet::Atad(std::string_view s) {
  if (s.size() <= Kapacitas - hossz) {
    std::memcpy(puffer + hossz, s.data(), s.size());
    hossz += s.size();
    return true;
  }
  if (!Kiir())
    return false;
  if (s.size() < Kapacitas) {
    std::memcpy(puffer, s.data(), s.size());
    hossz = s.size();
    return true;
  }
  if (gyujto != nullptr) {
    gyujto->append(s);
    return true;
  }
  return MindKiir(fd, s.data(), s.size());
}

bool Kimenet::Kiir() {
  bool rendben = true;
  if (gyujto != nullptr)
    gyujto->append(puffer, hossz);
  else
    rendben = MindKiir(fd, puffer, hossz);
  hossz = 0;
  return rendben;
}

void Kimenet::Urit() {
  if (!Kiir())
    HibaKilepes("Irasi hiba\n");
}

void DarabSzalJelolese() { darab_szal = true; }

bool DarabSzal() { return darab_szal; }

void HibaKilepes(std::string_view uzenet) {
  if (darab_szal)
    throw DarabHiba{uzenet};
  // What the report has written so far goes out first; if that fails too,
  // the message at hand is still the one to give.
  (void)Kimenet::Szabvanyos().Kiir();
  (void)MindKiir(HibaFd, uzenet.data(), uzenet.size());
  std::exit(1);
}
