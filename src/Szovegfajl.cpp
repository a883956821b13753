// Text-mode reading: lines of the file, with CR LF and Ctrl-Z handled here.

#include "Szovegfajl.h"

#include "Foglalas.h"
#include "Rendszer.h"

#include <algorithm>
#include <cstring>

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
  sajat = true;
  meret = FajlMeret(fd);
  elfogyott = false;
  return true;
}

void Szovegfajl::NyitResz(int leiro, const Szakasz &sz, std::size_t kezdo) {
  // The reader's own descriptor, read on as a stretch, is not closed.
  const bool sajat_marad = sajat && leiro == fd;
  if (sajat_marad)
    sajat = false;
  Zar();
  sajat = sajat_marad;
  // A buffer of no bytes would stay empty however often it doubled.
  kezdo_kapacitas = std::max<std::size_t>(kezdo, 1);
  fd = leiro;
  pozicionalt = true;
  meret = sz.fajl_meret;
  sor_hatar = sz.sor_hatar;
  bajt_hatar = sz.bajt_hatar;
  kezdet = sz.kezdet;
  hasznos_eddig = sz.hasznos_eddig;
  elfogyott = false;
  // Reading starts one byte early and passes over everything through the
  // first LF: that is where the first line at or after kezdet begins,
  // whether or not a line begins right at kezdet.
  if (sz.kezdet > 0) {
    olvasott = puffer_hol = sz.kezdet - 1;
    (void)SorAtlepes();
  }
}

void Szovegfajl::Zar() {
  if (fd >= 0 && sajat)
    Lezaras(fd);
  fd = -1;
  sajat = pozicionalt = false;
  eleje = atnezett = vege = lf_vege = 0;
  olvasott = puffer_hol = 0;
  elfogyott = true;
  hatarnal = hiba = false;
  meret = -1;
  sor_hatar = bajt_hatar = Korlatlan;
  kezdet = 0;
  hasznos_eddig = nullptr;
}

bool Szovegfajl::Sor(std::string_view &sor) {
  // The next line begins beyond the stretch, unless the data have ended
  // already: a last line ended by the end of the file has no line behind it.
  if (Hol() >= sor_hatar && !(elfogyott && eleje == vege)) {
    hatarnal = true;
    return false;
  }
  for (;;) {
    const char *kezd = puffer.get() + eleje;
    if (vege - eleje > atnezett) {
      const char *lf = static_cast<const char *>(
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
    }
    if (elfogyott) {
      // A line cut short by a read error is not delivered, nor is one still
      // open at the limit of a stretch: its end is not known yet.
      if (hiba || hatarnal || eleje == vege)
        return false;
      sor = std::string_view(kezd, vege - eleje);
      eleje = vege;
      atnezett = 0;
      return true;
    }
    Tolt();
  }
}

bool Szovegfajl::SorAtlepes() {
  for (;;) {
    const char *kezd = puffer.get() + eleje;
    const void *lf =
        vege > eleje ? std::memchr(kezd, '\n', vege - eleje) : nullptr;
    if (lf != nullptr) {
      eleje += static_cast<const char *>(lf) - kezd + 1;
      atnezett = 0;
      return true;
    }
    // The bytes passed over need not be kept.
    eleje = vege;
    atnezett = 0;
    if (elfogyott)
      return false;
    Tolt();
  }
}

void Szovegfajl::Tolt() {
  // Asked once a block: a long line of a stretch no longer of use would
  // otherwise be read to the stretch's end first.
  if (pozicionalt &&
      (olvasott >= bajt_hatar ||
       (hasznos_eddig != nullptr &&
        kezdet >= hasznos_eddig->load(std::memory_order_relaxed)))) {
    elfogyott = hatarnal = true;
    return;
  }
  const std::size_t maradek = vege - eleje;
  if (maradek == kapacitas) {
    // The unread bytes fill the buffer, so they begin at its front, where
    // realloc keeps them.
    std::size_t uj_kapacitas = kapacitas == 0 ? kezdo_kapacitas : 2 * kapacitas;
    Noveles(puffer, uj_kapacitas);
    kapacitas = uj_kapacitas;
  } else if (eleje > 0 && maradek > 0) {
    std::memmove(puffer.get(), puffer.get() + eleje, maradek);
  }
  puffer_hol += static_cast<long long>(eleje);
  eleje = 0;
  vege = maradek;
  lf_vege = 0; // the bytes kept hold no LF

  std::size_t kell = kapacitas - vege;
  long long n;
  if (pozicionalt) {
    if (static_cast<unsigned long long>(bajt_hatar - olvasott) < kell)
      kell = static_cast<std::size_t>(bajt_hatar - olvasott);
    n = PozicionaltOlvasas(fd, puffer.get() + vege, kell, olvasott);
  } else {
    n = Olvasas(fd, puffer.get() + vege, kell);
  }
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
  // The last LF is near the end of a block of short lines: looked for
  // backwards, it costs a few bytes' look.
  const char *puf = puffer.get();
  for (const char *q = puf + vege; q != uj_adat; --q) {
    if (q[-1] == '\n') {
      lf_vege = static_cast<std::size_t>(q - puf);
      break;
    }
  }
}

bool Szovegfajl::Megrovidult() const {
  if (meret < 0)
    return false; // a pipe or a device ends where it ends
  // The size now, not only the count read: a file whose size still stands
  // where it stood gave all it had (a pseudo-file may claim more than it
  // holds), and one that grew first and shrank later is cut all the same.
  // A size that reads 0 now as it did at the opening tells nothing: a
  // pseudo-file (/proc/version) gives its bytes while its size says 0.
  long long most = FajlMeret(fd);
  if (most == 0 && meret == 0)
    return false;
  return most >= 0 && (most < meret || most < olvasott);
}
