#include "Kimenet.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Writes all of [p, p + n) to fd, going on after partial writes and
// interruptions; false on the first real failure.
bool MindKiir(int fd, const char *p, std::size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

} // namespace

Kimenet &Kimenet::Szabvanyos() {
  static Kimenet ki(STDOUT_FILENO);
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
  (void)MindKiir(STDERR_FILENO, uzenet.data(), uzenet.size());
  std::exit(1);
}
