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
    char *uj = static_cast<char *>(std::realloc(puffer.get(), uj_kapacitas));
    if (uj == nullptr)
      throw std::bad_alloc();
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
    return;
  }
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
