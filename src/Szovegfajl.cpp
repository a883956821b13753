#include "Szovegfajl.h"

#include "Rendszer.h"

#include <cstring>
#include <new>

namespace {
constexpr char CtrlZ = 26;
// How far a piece reads at a time once it is past its end, finishing its
// last line: lines are short, and the bytes behind are another piece's.
constexpr std::size_t DarabTovabbLepes = std::size_t{1} << 14;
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
  olvasott = puffer_hol = 0;
  eleje = atnezett = vege = 0;
  darab = false;
  elso_kihagyva = true;
  elfogyott = hiba = darab_vegen = false;
  return true;
}

void Szovegfajl::NyitDarab(int leiro, long long kezdet, long long veg,
                           long long fajl_meret) {
  Zar();
  fd = leiro;
  sajat = false;
  meret = fajl_meret;
  darab = true;
  darab_vege = veg;
  // Reading starts one byte early: the first line read then ends at the
  // first LF at or after kezdet - 1, which is where the piece's own lines
  // begin, whether or not a line began right at kezdet.
  olvasott = puffer_hol = kezdet > 0 ? kezdet - 1 : 0;
  elso_kihagyva = kezdet == 0;
  elfogyott = hiba = darab_vegen = false;
}

void Szovegfajl::Zar() {
  if (fd >= 0 && sajat)
    Lezaras(fd);
  fd = -1;
  sajat = false;
  eleje = atnezett = vege = 0;
  olvasott = puffer_hol = 0;
  elfogyott = true;
}

bool Szovegfajl::Sor(std::string_view &sor) {
  for (;;) {
    if (darab && elso_kihagyva &&
        puffer_hol + static_cast<long long>(eleje) >= darab_vege) {
      darab_vegen = true; // the next line is the next piece's
      return false;
    }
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
      if (!elso_kihagyva) {
        elso_kihagyva = true; // the end of the piece before's last line
        continue;
      }
      return true;
    }
    atnezett = vege - eleje;
    if (!elso_kihagyva) {
      // The line being passed over is the piece before's, which reads it
      // whole: its bytes need not be kept, and once it reaches past this
      // piece's end the piece has no line of its own.
      if (puffer_hol + static_cast<long long>(vege) >= darab_vege &&
          !elfogyott) {
        darab_vegen = true;
        return false;
      }
      eleje = vege;
      atnezett = 0;
    }
    if (elfogyott) {
      // A line cut short by a read error is not delivered.
      if (hiba || eleje == vege || !elso_kihagyva)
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
  puffer_hol += static_cast<long long>(eleje);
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

  long long n;
  if (darab) {
    // A piece reads up to its end, then on in smaller steps only as far as
    // its last line goes: what lies beyond is the next piece's to read.
    std::size_t kell = kapacitas - vege;
    if (olvasott < darab_vege) {
      if (static_cast<unsigned long long>(darab_vege - olvasott) < kell)
        kell = static_cast<std::size_t>(darab_vege - olvasott);
    } else if (kell > DarabTovabbLepes) {
      kell = DarabTovabbLepes;
    }
    n = PozicionaltOlvasas(fd, puffer.get() + vege, kell, olvasott);
  } else {
    n = Olvasas(fd, puffer.get() + vege, kapacitas - vege);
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
