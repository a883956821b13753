#include "CsovesFuttatas.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Ora = std::chrono::steady_clock;

int HatraVanMs(Ora::time_point hatarido) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(hatarido -
                                                                  Ora::now())
                .count();
  return ms < 0 ? 0 : static_cast<int>(ms);
}

void Lezar(int &fd) {
  if (fd >= 0)
    ::close(fd);
  fd = -1;
}

// Writes s to fd whole; a closed pipe only ends the writing, as the program
// may rightly have stopped reading.
void MindIr(int fd, const std::string &s) {
  const char *p = s.data();
  std::size_t n = s.size();
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR)
      continue;
    if (k <= 0)
      return;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
}

// Waits until the pipe holds half its capacity, or the program has closed
// it, or the time is up; then a moment more, in which a program that goes on
// writing meets the full pipe.
void FeligTelik(int fd, Ora::time_point hatarido) {
  int kapacitas = ::fcntl(fd, F_GETPIPE_SZ);
  while (HatraVanMs(hatarido) > 0) {
    int benne = 0;
    if (::ioctl(fd, FIONREAD, &benne) != 0 || benne >= kapacitas / 2)
      break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// Holds the calling process to the first n CPUs it may run on now; false
// when it may run on fewer.
bool ElsoProcesszorokra(int n) {
#ifdef __linux__
  cpu_set_t maszk, uj;
  if (::sched_getaffinity(0, sizeof maszk, &maszk) != 0)
    return false;
  CPU_ZERO(&uj);
  int db = 0;
  for (int i = 0; i < CPU_SETSIZE && db < n; ++i) {
    if (CPU_ISSET(i, &maszk)) {
      CPU_SET(i, &uj);
      ++db;
    }
  }
  return db == n && ::sched_setaffinity(0, sizeof uj, &uj) == 0;
#else
  (void)n;
  return false;
#endif
}

// Moves the calling process into the control group whose cgroup.procs is
// at fajl: its process id, written there in decimal.
bool CsoportbaLep(const char *fajl) {
  char szam[24];
  std::size_t n = 0;
  for (long long p = ::getpid(); p > 0 || n == 0; p /= 10)
    szam[n++] = static_cast<char>('0' + p % 10);
  char szoveg[24];
  for (std::size_t i = 0; i < n; ++i)
    szoveg[i] = szam[n - 1 - i];
  const int fd = ::open(fajl, O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool jo = ::write(fd, szoveg, n) == static_cast<ssize_t>(n);
  return ::close(fd) == 0 && jo;
}

} // namespace

bool EgyProcesszorLehet() {
#ifdef __linux__
  return true;
#else
  return false;
#endif
}

CsovesFutas FuttatCsovon(const std::string &bemenet, const CsovesBeallitas &b) {
  IdeiglenesKonyvtar tmp;
  std::string hiba = tmp.Utvonal() + "/stderr";
  const ProgramParancs program;

  int be[2], ki[2];
  if (::pipe2(be, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  if (::pipe2(ki, O_CLOEXEC) != 0) {
    ::close(be[0]);
    ::close(be[1]);
    throw std::runtime_error("pipe failed");
  }

  // Our own writes to the program's standard input must not kill the test
  // when the program has already gone.
  struct sigaction regi {};
  struct sigaction ignoral {};
  ignoral.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignoral, &regi);

  // The files through which the child joins its control groups, named
  // before fork, where the child allocates nothing.
  std::vector<std::string> csoport_fajlok;
  for (const std::string &cs : b.csoportok)
    csoport_fajlok.push_back(cs + "/cgroup.procs");

  pid_t pid = ::fork();
  if (pid < 0)
    throw std::runtime_error("fork failed");
  if (pid == 0) {
    int fd2 =
        ::open(hiba.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd2 < 0)
      ::_exit(127);
    ::dup2(b.bemenet_leiro >= 0 ? b.bemenet_leiro : be[0], 0);
    ::dup2(ki[1], 1);
    ::dup2(fd2, 2);
    SemlegesKornyezet();
    if (b.kimenet_nemblokkolo)
      ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
    if (b.memoria_korlat > 0) {
      rlimit mag{0, 0};
      ::setrlimit(RLIMIT_CORE, &mag);
      rlimit korlat{b.memoria_korlat, b.memoria_korlat};
      if (::setrlimit(RLIMIT_AS, &korlat) != 0)
        ::_exit(127);
    }
    if (b.verem_korlat > 0) {
      rlimit korlat{b.verem_korlat, b.verem_korlat};
      if (::setrlimit(RLIMIT_STACK, &korlat) != 0)
        ::_exit(127);
    }
    if (b.egy_processzor && !ElsoProcesszorokra(1))
      ::_exit(127);
    if (b.ket_processzor && !ElsoProcesszorokra(2))
      ::_exit(127);
    for (const std::string &f : csoport_fajlok)
      if (!CsoportbaLep(f.c_str()))
        ::_exit(127);
    for (const auto &[k, v] : b.kornyezet)
      ::setenv(k.c_str(), v.c_str(), 1);
    ::signal(SIGPIPE, b.sigpipe_ignoralva ? SIG_IGN : SIG_DFL);
    program.Inditas();
    ::_exit(127);
  }
  int bemenet_fd = be[1];
  int kimenet_fd = ki[0];
  ::close(be[0]);
  ::close(ki[1]);

  auto hatarido = Ora::now() + std::chrono::seconds(b.idokorlat_mp);
  CsovesFutas f;
  if (b.bemenet_leiro >= 0)
    Lezar(bemenet_fd);
  if (!b.bemenet_zaras_utan && bemenet_fd >= 0) {
    MindIr(bemenet_fd, bemenet);
    Lezar(bemenet_fd);
  }
  if (b.kesoi_olvaso)
    FeligTelik(kimenet_fd, hatarido);
  char puffer[1 << 16];
  while (kimenet_fd >= 0) {
    if (f.futas.kimenet.size() >= b.olvasando) {
      Lezar(kimenet_fd);
      break;
    }
    pollfd p{kimenet_fd, POLLIN, 0};
    int k = ::poll(&p, 1, HatraVanMs(hatarido));
    if (k < 0 && errno == EINTR)
      continue;
    if (k <= 0) {
      f.lejart = true;
      break;
    }
    std::size_t kell =
        std::min(sizeof puffer, b.olvasando - f.futas.kimenet.size());
    ssize_t n = ::read(kimenet_fd, puffer, kell);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      Lezar(kimenet_fd);
    else
      f.futas.kimenet.append(puffer, static_cast<std::size_t>(n));
  }
  if (bemenet_fd >= 0) {
    MindIr(bemenet_fd, bemenet);
    Lezar(bemenet_fd);
  }

  if (f.lejart)
    ::kill(pid, SIGKILL);
  int st = 0;
  rusage ru{};
  for (;;) {
    pid_t r = ::wait4(pid, &st, WNOHANG, &ru);
    if (r == pid)
      break;
    if (r < 0 && errno != EINTR)
      throw std::runtime_error("wait4 failed");
    if (r == 0 && !f.lejart && HatraVanMs(hatarido) == 0) {
      f.lejart = true;
      ::kill(pid, SIGKILL);
    }
    if (r == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Lezar(kimenet_fd);
  ::sigaction(SIGPIPE, &regi, nullptr);

  if (WIFEXITED(st))
    f.futas.statusz = WEXITSTATUS(st);
  if (WIFSIGNALED(st))
    f.futas.jelzes = WTERMSIG(st);
  f.futas.hibauzenet = FajlTartalom(hiba);
  f.csucs_kib = ru.ru_maxrss;
  return f;
}
