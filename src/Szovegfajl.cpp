#include "Szovegfajl.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char CtrlZ = 26;
} // namespace

Szovegfajl::~Szovegfajl() { Zar(); }

bool Szovegfajl::Nyit(const std::string &nev) {
  Zar();
  if (nev.find('\0') != std::string::npos)
    return false;
  int uj = ::open(nev.c_str(), O_RDONLY | O_CLOEXEC);
  if (uj < 0)
    return false;
  struct stat st;
  if (::fstat(uj, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(uj);
    return false;
  }
  ::posix_fadvise(uj, 0, 0, POSIX_FADV_SEQUENTIAL);
  fd = uj;
  eleje = atnezett = vege = 0;
  elfogyott = hiba = false;
  return true;
}

void Szovegfajl::Zar() {
  if (fd >= 0)
    ::close(fd);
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

  ssize_t n;
  do
    n = ::read(fd, puffer.get() + vege, kapacitas - vege);
  while (n < 0 && errno == EINTR);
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
