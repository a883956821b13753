/*
 * Starts the program with pipes on its standard input and output and a temporary file for its
 * standard error, then gathers its output, its way of ending and its peak memory. FuttatCsovon
 * feeds the input before it reads, or holds it back until the reading has ended, as the settings
 * ask. One deadline governs the waits for output and for the program's end; past it the program is
 * killed, but still reaped. A descriptor is set to -1 once closed, which steers the later steps.
 */
#include "CsovesFuttatas.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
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

// Never negative, because poll takes a negative time as waiting forever: with 2.9 ms left it gives
// 2, past the deadline 0.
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
    // A pipe of 65536 bytes counts as half full at 32768.
    if (::ioctl(fd, FIONREAD, &benne) != 0 || benne >= kapacitas / 2)
      break;
    pollfd p{fd, POLLIN, 0};
    // POLLHUP is reported though only POLLIN is asked for, once no writer holds the pipe; the zero
    // timeout makes this a look, not a wait.
    if (::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

} // namespace

CsovesFutas FuttatCsovon(const std::string &bemenet, const CsovesBeallitas &b) {
  IdeiglenesKonyvtar tmp;
  std::string hiba = tmp.Utvonal() + "/stderr";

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

  GyermekBeallitas gy;
  gy.bemenet = b.bemenet_leiro >= 0 ? b.bemenet_leiro : be[0];
  gy.kimenet = ki[1];
  gy.hibakimenet =
      ::open(hiba.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  gy.kornyezet = b.kornyezet;
  gy.memoria_korlat = b.memoria_korlat;
  gy.verem_korlat = b.verem_korlat;
  gy.egy_processzor = b.egy_processzor;
  gy.ket_processzor = b.ket_processzor;
  gy.kimenet_nemblokkolo = b.kimenet_nemblokkolo;
  gy.sigpipe_ignoralva = b.sigpipe_ignoralva;
  for (const std::string &cs : b.csoportok)
    gy.csoportok.push_back(cs + "/cgroup.procs");
  if (gy.hibakimenet < 0)
    throw std::runtime_error("cannot open " + hiba);
  const pid_t pid = ProgramotIndit(gy);
  ::close(gy.hibakimenet);
  // The program's own ends are closed here: a write end left open in the test would keep the read
  // below from ever meeting the end of the output.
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
    // With olvasando 100000, a full first read of 65536 leaves at most 34464 for the next, so no
    // byte past the limit is taken.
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
  // Still open only when bemenet_zaras_utan held the input back; unless the time ran out, the
  // output pipe is closed by now.
  if (bemenet_fd >= 0) {
    MindIr(bemenet_fd, bemenet);
    Lezar(bemenet_fd);
  }

  if (f.lejart)
    ::kill(pid, SIGKILL);
  int st = 0;
  rusage ru{};
  for (;;) {
    // Asking without blocking keeps the deadline in force for a program that closed its output but
    // runs on; wait4 also gives the resource use of this child alone.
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
  // Read only after the reaping, when the program can write no more to it.
  f.futas.hibauzenet = FajlTartalom(hiba);
  f.csucs_kib = ru.ru_maxrss;
  return f;
}

Futas EgySzalonFutva(const std::string &ut) {
  CsovesBeallitas b;
  b.egy_processzor = true;
  return FuttatCsovon(ut + "\n", b).futas;
}
