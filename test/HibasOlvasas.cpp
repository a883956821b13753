// Preloaded into the program (LD_PRELOAD) to make reading the sales file
// fail part way, as a failing disk would: no real file gives a read error
// after it has given data. HIBAS_OLVASAS_UTAN=n lets the reads from
// descriptors above standard error deliver n bytes in all; every read from
// them after that fails with EIO. Standard input reads as usual.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

long long Maradek() {
  static long long maradek = [] {
    const char *v = std::getenv("HIBAS_OLVASAS_UTAN");
    return v == nullptr ? -1 : std::atoll(v);
  }();
  return maradek;
}

long long atadva = 0;

} // namespace

extern "C" ssize_t read(int fd, void *hova, std::size_t n) {
  long long korlat = Maradek();
  if (fd > 2 && korlat >= 0) {
    if (atadva >= korlat) {
      errno = EIO;
      return -1;
    }
    if (static_cast<long long>(n) > korlat - atadva)
      n = static_cast<std::size_t>(korlat - atadva);
  }
  ssize_t k = ::syscall(SYS_read, fd, hova, n);
  if (fd > 2 && k > 0)
    atadva += k;
  return k;
}
