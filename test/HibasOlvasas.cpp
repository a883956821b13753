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
//
// KESLELTETES_HOL=n makes a race repeatable: the first read from a
// descriptor above standard error that starts at offset n or beyond (a
// positioned read at its offset, a plain read at the descriptor's position)
// first waits KESLELTETES_MS milliseconds (0 by default) and then appends
// the bytes of HOZZAFUZES, if set, to the file, as another program writing
// to it meanwhile would. The other threads go on during the wait.
//
// OLVASO_SZALAK=path tells a test which reading ran: each thread, the first
// time it reads (read or pread) from a descriptor above standard error,
// appends a line with its thread id to the file at path. The lines count
// the threads that read the sales file: one when it was read in one go,
// more when in pieces. The count goes to a file of its own, never to the
// program's output, which the tests compare byte for byte; and it is
// written as it grows, so that it holds however the program ends.
//
// HIBAS_LEZARAS=1 makes closing standard output fail with EIO, as a write
// that a network file system or a full quota refuses only at the close
// would: the descriptor is closed all the same, as Linux does.

// The library stands in for pread and for pread64 each under its own name
// and with its own offset type, whichever the program calls: with 64-bit
// offsets asked for (as CMakeLists.txt asks for everything), the headers
// would rename pread to pread64, and on a 32-bit system the two differ.
#undef _FILE_OFFSET_BITS

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>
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
// Set once the file has been cut for the positioned reads, under
// csonkitas_zar: a read that finds it set finds the file cut already. A flag
// set before the cut is done would let a read in between see the bytes
// behind the cut, unshortened, as no reading of a file cut there could.
bool pozicio_csonkitva = false;
std::mutex csonkitas_zar;

// The path of the file open on fd, into ut; false when it has none.
bool Utvonal(int fd, char (&ut)[PATH_MAX]) {
  char hivatkozas[64];
  std::snprintf(hivatkozas, sizeof hivatkozas, "/proc/self/fd/%d", fd);
  ssize_t k = ::readlink(hivatkozas, ut, sizeof ut - 1);
  if (k <= 0)
    return false;
  ut[k] = '\0';
  return true;
}

// Truncates the file open on fd to its first n bytes, through its name: the
// program opened it for reading only.
void Csonkit(int fd, long long n) {
  char ut[PATH_MAX];
  if (!Utvonal(fd, ut))
    std::abort();
  if (::truncate64(ut, static_cast<off64_t>(n)) != 0)
    std::abort();
}

std::atomic<bool> kesleltetve{false};

// The delayed read of KESLELTETES_HOL, once: a read of fd at offset hol.
void Kesleltetes(int fd, long long hol) {
  static const long long kesleltetes_hol = Szam("KESLELTETES_HOL");
  if (fd <= 2 || kesleltetes_hol < 0 || hol < kesleltetes_hol ||
      kesleltetve.load() || kesleltetve.exchange(true))
    return;
  long long ms = Szam("KESLELTETES_MS");
  if (ms > 0) {
    timespec t{static_cast<time_t>(ms / 1000),
               static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&t, &t) != 0) {
    }
  }
  const char *hozzafuzes = std::getenv("HOZZAFUZES");
  if (hozzafuzes == nullptr)
    return;
  char ut[PATH_MAX];
  if (!Utvonal(fd, ut))
    std::abort();
  int ir = ::open(ut, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (ir < 0)
    std::abort();
  std::size_t n = 0;
  while (hozzafuzes[n] != '\0')
    ++n;
  if (::write(ir, hozzafuzes, n) != static_cast<ssize_t>(n))
    std::abort();
  ::close(ir);
}

// Appends the calling thread's id to the file of OLVASO_SZALAK, once a
// thread.
thread_local bool olvasott = false;
std::mutex olvaso_zar;

void OlvasoSzal(int fd) {
  if (fd <= 2 || olvasott)
    return;
  olvasott = true;
  static const char *ut = std::getenv("OLVASO_SZALAK");
  if (ut == nullptr)
    return;
  char sor[32];
  int n = std::snprintf(sor, sizeof sor, "%ld\n",
                        static_cast<long>(::syscall(SYS_gettid)));
  std::lock_guard<std::mutex> l(olvaso_zar);
  int ki = ::open(ut, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (ki < 0 || ::write(ki, sor, static_cast<std::size_t>(n)) != n)
    std::abort();
  ::close(ki);
}

} // namespace

// Every close goes on to the one the library hides (a sanitizer's, which
// keeps its own account of descriptors, or the C library's).
extern "C" int close(int fd) {
  using Lezaro = int (*)(int);
  static const Lezaro eredeti =
      reinterpret_cast<Lezaro>(::dlsym(RTLD_NEXT, "close"));
  int k = eredeti(fd);
  static const bool hibas = Szam("HIBAS_LEZARAS") > 0;
  if (fd == 1 && k == 0 && hibas) {
    errno = EIO;
    return -1;
  }
  return k;
}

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
  OlvasoSzal(fd);
  if (fd > 2)
    Kesleltetes(fd, ::lseek64(fd, 0, SEEK_CUR));
  ssize_t k = ::syscall(SYS_read, fd, hova, n);
  if (fd > 2 && k > 0)
    atadva += k;
  return k;
}

namespace {

// The C library's own positioned read, the one the program's call meant.
// A raw system call would not do: 32-bit systems pass a 64-bit offset to the
// kernel each in their own way.
using PreadFv = ssize_t (*)(int, void *, std::size_t, off64_t);
ssize_t ValodiPread(int fd, void *hova, std::size_t n, off64_t hol) {
  static const PreadFv valodi =
      reinterpret_cast<PreadFv>(::dlsym(RTLD_NEXT, "pread64"));
  if (valodi == nullptr)
    std::abort();
  return valodi(fd, hova, n, hol);
}

ssize_t PozicionaltOlvasas(int fd, void *hova, std::size_t n, long long hol) {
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
    if (csonkitas >= 0) {
      std::lock_guard<std::mutex> l(csonkitas_zar);
      if (!pozicio_csonkitva && hol >= csonkitas) {
        Csonkit(fd, csonkitas);
        pozicio_csonkitva = true;
      } else if (!pozicio_csonkitva &&
                 static_cast<long long>(n) > csonkitas - hol) {
        n = static_cast<std::size_t>(csonkitas - hol);
      }
    }
  }
  OlvasoSzal(fd);
  Kesleltetes(fd, hol);
  return ValodiPread(fd, hova, n, hol);
}

} // namespace

extern "C" ssize_t pread(int fd, void *hova, std::size_t n, off_t hol) {
  return PozicionaltOlvasas(fd, hova, n, hol);
}

extern "C" ssize_t pread64(int fd, void *hova, std::size_t n, off64_t hol) {
  return PozicionaltOlvasas(fd, hova, n, hol);
}
