// The program's calls to the operating system on POSIX systems.

#include "Rendszer.h"

#include "Vezerlocsoport.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A file of any size opens and is read at any offset, on a 32-bit system
// too: every build asks for 64-bit offsets (_FILE_OFFSET_BITS=64, set in
// CMakeLists.txt), and without them open refuses a file over 2 GiB and an
// offset past it cannot even be passed.
static_assert(sizeof(off_t) >= sizeof(long long),
              "off_t must hold every offset: build with _FILE_OFFSET_BITS=64");

// A thread of the program's own, kept in the page above its stack, in the
// mapping that holds the stack (see SzalInditas).
struct SzalAllapot {
  pthread_t szal;
  void *lekepezes; // the mapping: a guard page, the stack, this page
  std::size_t meret;
};

namespace {

// Waits until fd is ready for what esemeny asks (POLLIN or POLLOUT), after a
// read or write on it said it would block; false when even waiting fails.
// An error or hang-up on fd also ends the wait: the next read or write then
// reports it.
bool Varakozas(int fd, short esemeny) {
  for (;;) {
    pollfd p{fd, esemeny, 0};
    int k = ::poll(&p, 1, -1);
    if (k > 0)
      return true;
    if (k < 0 && errno != EINTR)
      return false;
  }
}

bool Blokkolna() { return errno == EAGAIN || errno == EWOULDBLOCK; }

void *SzalBelepes(void *p) {
  const SzalFeladat *f = static_cast<const SzalFeladat *>(p);
  f->fuggveny(f->adat);
  return nullptr;
}

} // namespace

int FajlMegnyitas(const std::string &nev) {
  if (nev.find('\0') != std::string::npos)
    return -1;
  int fd = ::open(nev.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
#ifdef POSIX_FADV_SEQUENTIAL // not on macOS
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  return fd;
}

long long FajlMeret(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return -1;
  return static_cast<long long>(st.st_size);
}

long long Olvasas(int fd, char *hova, std::size_t n) {
  // Some systems take the count as an int: a larger request is cut to one
  // that every one of them takes whole.
  if (n > INT_MAX)
    n = INT_MAX;
  for (;;) {
    ssize_t k = ::read(fd, hova, n);
    if (k >= 0)
      return k;
    if (errno == EINTR || (Blokkolna() && Varakozas(fd, POLLIN)))
      continue;
    return -1;
  }
}

bool MindKiir(int fd, const char *p, std::size_t n) {
  while (n > 0) {
    std::size_t darab = n > INT_MAX ? INT_MAX : n;
    ssize_t k = ::write(fd, p, darab);
    if (k < 0) {
      if (errno == EINTR || (Blokkolna() && Varakozas(fd, POLLOUT)))
        continue;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

bool Lezaras(int fd) { return ::close(fd) == 0; }

bool Terminal(int fd) { return ::isatty(fd) == 1; }

bool AzonnalOlvashato(int fd) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int k = ::poll(&p, 1, 0);
    if (k >= 0)
      return k > 0;
    if (errno != EINTR)
      return true; // the read itself then tells what is wrong
  }
}

std::size_t UtvonalKorlat() { return PATH_MAX; }

long long PozicionaltOlvasas(int fd, char *hova, std::size_t n, long long hol) {
  if (n > INT_MAX)
    n = INT_MAX;
  for (;;) {
    ssize_t k = ::pread(fd, hova, n, hol);
    if (k >= 0 || errno != EINTR)
      return k;
  }
}

namespace {

// The limits of the process's control groups, read once: the first call is
// KontenerKorlatokAtvetele's, at the start of the program.
const VezerlocsoportKorlat &Kontener() {
#ifdef __linux__
  static const VezerlocsoportKorlat k = VezerlocsoportKorlatok("");
#else
  static const VezerlocsoportKorlat k;
#endif
  return k;
}

unsigned MaszkProcesszorai() {
#ifdef __linux__
  cpu_set_t maszk;
  if (::sched_getaffinity(0, sizeof maszk, &maszk) == 0) {
    int db = CPU_COUNT(&maszk);
    if (db > 0)
      return static_cast<unsigned>(db);
  }
#endif
  unsigned db = std::thread::hardware_concurrency();
  return db > 0 ? db : 1;
}

} // namespace

unsigned ElerhetoProcesszorok() {
  const unsigned maszk = MaszkProcesszorai();
  const unsigned kvota = KvotaProcesszorai(Kontener().processzor_ezred);
  return kvota > 0 ? std::min(maszk, kvota) : maszk;
}

void CimterKorlatozas(long long hely) {
  if (hely < 0)
    return;
  const long long hasznalt = CimterHelyzet().hasznalt;
  rlimit r;
  if (hasznalt < 0 || ::getrlimit(RLIMIT_AS, &r) != 0)
    return;
  const long long korlat =
      hasznalt > LLONG_MAX - hely ? LLONG_MAX : hasznalt + hely;
  const rlim_t uj = static_cast<unsigned long long>(korlat) >
                            std::numeric_limits<rlim_t>::max()
                        ? std::numeric_limits<rlim_t>::max()
                        : static_cast<rlim_t>(korlat);
  if (r.rlim_cur != RLIM_INFINITY && r.rlim_cur <= uj)
    return; // the limit set already is the tighter one
  r.rlim_cur = uj;
  ::setrlimit(RLIMIT_AS, &r);
}

void KontenerKorlatokAtvetele() { CimterKorlatozas(Kontener().memoria_hely); }

Cimter CimterHelyzet() {
  Cimter c{-1, -1};
  rlimit r;
  if (::getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY)
    c.korlat = r.rlim_cur > static_cast<rlim_t>(LLONG_MAX)
                   ? LLONG_MAX
                   : static_cast<long long>(r.rlim_cur);
#ifdef __linux__
  // The first number of /proc/self/statm is the address space in use, in
  // pages. Read into the stack: this allocates nothing.
  int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char puffer[64];
    const long long n = Olvasas(fd, puffer, sizeof puffer);
    ::close(fd);
    long long lapok = 0;
    long long i = 0;
    for (; i < n && puffer[i] >= '0' && puffer[i] <= '9'; ++i)
      lapok = lapok >= 0 && lapok < LLONG_MAX / 10
                  ? lapok * 10 + (puffer[i] - '0')
                  : -1;
    const long lap = ::sysconf(_SC_PAGESIZE);
    if (i > 0 && i < n && puffer[i] == ' ' && lapok >= 0 && lap > 0 &&
        lapok <= LLONG_MAX / lap)
      c.hasznalt = lapok * lap;
  }
#endif
  return c;
}

bool SzalInditas(const SzalFeladat &feladat, std::size_t verem,
                 SzalAzonosito &szal) {
  // The stack is mapped here, with a page at its low end that traps an
  // overflow: a stack the system maps itself stays mapped in its cache after
  // the thread has ended, where the rest of the program cannot use it. The
  // page above the stack holds the thread's SzalAllapot, so that starting a
  // thread allocates nothing else.
  const std::size_t lap = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t legkisebb = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  verem = (std::max(verem, legkisebb) + lap - 1) / lap * lap;
  const std::size_t meret = verem + 2 * lap;
  int jelzok = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_STACK
  jelzok |= MAP_STACK;
#endif
  void *p = ::mmap(nullptr, meret, PROT_READ | PROT_WRITE, jelzok, -1, 0);
  if (p == MAP_FAILED)
    return false;
  SzalAllapot *allapot =
      new (static_cast<char *>(p) + lap + verem) SzalAllapot{{}, p, meret};
  pthread_attr_t a;
  bool rendben = ::mprotect(p, lap, PROT_NONE) == 0;
  if (rendben && ::pthread_attr_init(&a) == 0) {
    rendben =
        ::pthread_attr_setstack(&a, static_cast<char *>(p) + lap, verem) == 0 &&
        ::pthread_create(&allapot->szal, &a, SzalBelepes,
                         const_cast<SzalFeladat *>(&feladat)) == 0;
    ::pthread_attr_destroy(&a);
  } else {
    rendben = false;
  }
  if (!rendben) {
    ::munmap(p, meret);
    return false;
  }
  szal = allapot;
  return true;
}

void SzalBevaras(SzalAzonosito szal) {
  const SzalAllapot a = *szal; // the mapping that holds it goes below
  ::pthread_join(a.szal, nullptr);
  ::munmap(a.lekepezes, a.meret);
}
