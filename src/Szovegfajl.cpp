#include "Szovegfajl.h"

#include "Rendszer.h"

#include <cstring>
#include <new>

namespace {
constexpr char CtrlZ = 26;
} // namespace

Szovegfajl::~Szovegfajl() { Zar(); }

bool Szovegfajl::Nyit(const std::string &nev) {
  Zar();
  int uj = FajlMegnyitas(nev);
  if (uj < 0)
    return false;
  fd = uj;
  meret = FajlMeret(fd);
  olvasott = 0;
  eleje = atnezett = vege = 0;
  elfogyott = hiba = false;
  return true;
}

void Szovegfajl::Zar() {
  if (fd >= 0)
    Lezaras(fd);
  fd = -1;
  eleje = atnezett = vege = 0;
  elfogyott = true;
}

bool Szovegfajl::Sor(std::string_view &sor) {
  for (;;) {
    const char *kezd = puffer.get() + eleje;
    const char *lf = nullptr;
    if (vege - eleje > atnezett)
      lf = static_cast<const char *>(
          std::memchr(kezd + atnezett, '\n', vege - eleje - atnezett));
    if (lf != nullptr) {
      std::size_t hossz = lf - kezd;
      if (hossz > 0 && lf[-1] == '\r')
        --hossz; // a CR LF pair is one line end
      sor = std::string_view(kezd, hossz);
      eleje += (lf - kezd) + 1;
      atnezett = 0;
      return true;
    }
    atnezett = vege - eleje;
    if (elfogyott) {
      // A line cut short by a read error is not delivered.
      if (hiba || eleje == vege)
        return false;
      sor = std::string_view(kezd, vege - eleje);
      eleje = vege;
      atnezett = 0;
      return true;
    }
    Tolt();
  }
}

void Szovegfajl::Tolt() {
  std::size_t maradek = vege - eleje;
  if (maradek == kapacitas) {
    // The unread bytes fill the buffer, so they begin at its front, where
    // realloc keeps them.
    std::size_t uj_kapacitas = kapacitas == 0 ? KezdoKapacitas : 2 * kapacitas;
    // Memory that runs out is handled as operator new handles it: the
    // program's new handler has its say (it may end the process with a
    // message), and without one the allocation throws.
    char *uj;
    while ((uj = static_cast<char *>(
                std::realloc(puffer.get(), uj_kapacitas))) == nullptr) {
      std::new_handler kezelo = std::get_new_handler();
      if (kezelo == nullptr)
        throw std::bad_alloc();
      kezelo();
    }
    (void)puffer.release();
    puffer.reset(uj);
    kapacitas = uj_kapacitas;
  } else if (eleje > 0 && maradek > 0) {
    std::memmove(puffer.get(), puffer.get() + eleje, maradek);
  }
  eleje = 0;
  vege = maradek;

  long long n = Olvasas(fd, puffer.get() + vege, kapacitas - vege);
  if (n < 0) {
    hiba = elfogyott = true;
    return;
  }
  if (n == 0) {
    elfogyott = true;
    hiba = Megrovidult();
    return;
  }
  olvasott += n;
  const char *uj_adat = puffer.get() + vege;
  const void *z = std::memchr(uj_adat, CtrlZ, static_cast<std::size_t>(n));
  if (z != nullptr) {
    // Ctrl-Z ends the data: what follows it is never looked at.
    vege += static_cast<const char *>(z) - uj_adat;
    elfogyott = true;
  } else {
    vege += static_cast<std::size_t>(n);
  }
}

bool Szovegfajl::Megrovidult() const {
  if (meret < 0)
    return false; // a pipe or a device ends where it ends
  // The size now, not only the count read: a file whose size still stands
  // where it stood gave all it had (a pseudo-file may claim more than it
  // holds), and one that grew first and shrank later is cut all the same.
  long long most = FajlMeret(fd);
  return most >= 0 && (most < meret || most < olvasott);
}
