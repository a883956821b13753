#include "Folyamat.h"

#include "Futtatas.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <signal.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Puts fd at cel for the child to keep across exec. A descriptor opened
// close-on-exec loses the flag in its copy; when it already is cel (the
// test's own was closed), the flag goes from it instead.
bool Athelyez(int fd, int cel) {
  if (fd < 0)
    return true;
  if (fd == cel)
    return ::fcntl(fd, F_SETFD, 0) == 0;
  return ::dup2(fd, cel) == cel;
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

// Moves the calling process into the control group of the cgroup.procs
// file at procs: "0" written there names the writer.
bool CsoportbaLep(const std::string &procs) {
  const int fd = ::open(procs.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool jo = ::write(fd, "0", 1) == 1;
  return ::close(fd) == 0 && jo;
}

bool Korlatoz(int melyik, unsigned long long bajt) {
  const rlim_t r = static_cast<rlim_t>(bajt);
  if (r != bajt)
    return false; // beyond what this system's limits hold
  rlimit korlat{r, r};
  return ::setrlimit(melyik, &korlat) == 0;
}

// Everything the child is given before it runs munka; false when a part of
// it fails.
bool Elokeszit(const GyermekBeallitas &b) {
  if (!Athelyez(b.bemenet, 0) || !Athelyez(b.kimenet, 1) ||
      !Athelyez(b.hibakimenet, 2))
    return false;
  if (b.kimenet_nemblokkolo &&
      ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK) != 0)
    return false;
  SemlegesKornyezet();
  for (const auto &[k, v] : b.kornyezet)
    ::setenv(k.c_str(), v.c_str(), 1);
  for (const auto &k : b.torolt)
    ::unsetenv(k.c_str());
  if (!b.konyvtar.empty() && ::chdir(b.konyvtar.c_str()) != 0)
    return false;
  if (b.memoria_korlat > 0 &&
      (!Korlatoz(RLIMIT_CORE, 0) || !Korlatoz(RLIMIT_AS, b.memoria_korlat)))
    return false;
  if (b.verem_korlat > 0 && !Korlatoz(RLIMIT_STACK, b.verem_korlat))
    return false;
  if (b.egy_processzor && !ElsoProcesszorokra(1))
    return false;
  if (b.ket_processzor && !ElsoProcesszorokra(2))
    return false;
  for (const std::string &procs : b.csoportok)
    if (!CsoportbaLep(procs))
      return false;
  ::signal(SIGPIPE, b.sigpipe_ignoralva ? SIG_IGN : SIG_DFL);
  if (b.ebreszto_mp > 0)
    ::alarm(b.ebreszto_mp);
  return true;
}

} // namespace

bool EgyProcesszorLehet() {
#ifdef __linux__
  return true;
#else
  return false;
#endif
}

pid_t GyermekIndit(const GyermekBeallitas &b,
                   const std::function<int()> &munka) {
  pid_t pid = ::fork();
  if (pid < 0)
    throw std::runtime_error("fork failed");
  if (pid == 0)
    ::_exit(Elokeszit(b) ? munka() : 127);
  return pid;
}

pid_t ProgramotIndit(const GyermekBeallitas &b) {
  // Made before the fork, so that the child only calls exec.
  const ProgramParancs program;
  return GyermekIndit(b, [&program] {
    program.Inditas();
    return 127;
  });
}

int Megvar(pid_t pid) {
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0) {
    if (errno != EINTR)
      throw std::runtime_error("waitpid failed");
  }
  return st;
}

int GyermekbenFuttat(const GyermekBeallitas &b,
                     const std::function<int()> &munka) {
  return Megvar(GyermekIndit(b, munka));
}
