// Preloaded into the program (LD_PRELOAD) to make reading the sales file
// fail part way, as a failing disk would: no real file gives a read error
// after it has given data. HIBAS_OLVASAS_UTAN=n lets the reads from
// descriptors above standard error deliver n bytes in all; every read from
// them after that fails with EIO. Standard input reads as usual.
//
// CSONKITAS_UTAN=n instead cuts the file short while it is read, as another
// program truncating it would: the reads from descriptors above standard
// error deliver n bytes in all, and the file is then truncated to those n
// bytes, so that the next read meets its end there.
//
// Positioned reads (pread), which the threads of a report made in pieces
// use side by side, count by offset instead: with HIBAS_OLVASAS_UTAN=n a
// read of any byte at offset n or beyond fails, and with CSONKITAS_UTAN=n
// the first read that reaches offset n truncates the file to n bytes. For a
// file read from front to back both mean the same as for read.

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

long long Szam(const char *valtozo) {
  const char *v = std::getenv(valtozo);
  return v == nullptr ? -1 : std::atoll(v);
}

long long Maradek() {
  static long long maradek = Szam("HIBAS_OLVASAS_UTAN");
  return maradek;
}

long long Csonkitas() {
  static long long csonkitas = Szam("CSONKITAS_UTAN");
  return csonkitas;
}

long long atadva = 0;
bool csonkitva = false;
std::atomic<bool> pozicio_csonkitva{false};

// Truncates the file open on fd to its first n bytes, through its name: the
// program opened it for reading only.
void Csonkit(int fd, long long n) {
  char hivatkozas[64];
  std::snprintf(hivatkozas, sizeof hivatkozas, "/proc/self/fd/%d", fd);
  char ut[PATH_MAX];
  ssize_t k = ::readlink(hivatkozas, ut, sizeof ut - 1);
  if (k <= 0)
    std::abort();
  ut[k] = '\0';
  if (::truncate(ut, static_cast<off_t>(n)) != 0)
    std::abort();
}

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
  long long csonkitas = Csonkitas();
  if (fd > 2 && csonkitas >= 0 && !csonkitva) {
    if (atadva >= csonkitas) {
      Csonkit(fd, csonkitas);
      csonkitva = true;
    } else if (static_cast<long long>(n) > csonkitas - atadva) {
      n = static_cast<std::size_t>(csonkitas - atadva);
    }
  }
  ssize_t k = ::syscall(SYS_read, fd, hova, n);
  if (fd > 2 && k > 0)
    atadva += k;
  return k;
}

namespace {

ssize_t PozicionaltOlvasas(int fd, void *hova, std::size_t n, off_t hol) {
  if (fd > 2) {
    long long korlat = Maradek();
    if (korlat >= 0) {
      if (hol >= korlat) {
        errno = EIO;
        return -1;
      }
      if (static_cast<long long>(n) > korlat - hol)
        n = static_cast<std::size_t>(korlat - hol);
    }
    long long csonkitas = Csonkitas();
    if (csonkitas >= 0 && !pozicio_csonkitva.load()) {
      if (hol >= csonkitas) {
        if (!pozicio_csonkitva.exchange(true))
          Csonkit(fd, csonkitas);
      } else if (static_cast<long long>(n) > csonkitas - hol) {
        n = static_cast<std::size_t>(csonkitas - hol);
      }
    }
  }
  return ::syscall(SYS_pread64, fd, hova, n, hol);
}

} // namespace

extern "C" ssize_t pread(int fd, void *hova, std::size_t n, off_t hol) {
  return PozicionaltOlvasas(fd, hova, n, hol);
}

extern "C" ssize_t pread64(int fd, void *hova, std::size_t n, off_t hol) {
  return PozicionaltOlvasas(fd, hova, n, hol);
}
