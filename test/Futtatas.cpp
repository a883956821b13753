#include "Futtatas.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#ifndef NAPI_JELENTES_PROGRAM
#error "NAPI_JELENTES_PROGRAM must name the built program"
#endif

std::string ProgramUtvonal() { return NAPI_JELENTES_PROGRAM; }

ProgramParancs::ProgramParancs() {
#ifdef NAPI_JELENTES_EMULATOR
  const std::string emulator = NAPI_JELENTES_EMULATOR;
  for (std::size_t i = 0; i <= emulator.size();) {
    std::size_t j = std::min(emulator.find('|', i), emulator.size());
    if (j > i)
      szavak.push_back(emulator.substr(i, j - i));
    i = j + 1;
  }
#endif
  szavak.push_back(ProgramUtvonal());
  for (std::string &szo : szavak)
    argv.push_back(szo.data());
  argv.push_back(nullptr);
}

void ProgramParancs::Inditas() const { ::execv(argv[0], argv.data()); }

IdeiglenesKonyvtar::IdeiglenesKonyvtar() {
  std::string minta =
      (std::filesystem::temp_directory_path() / "napi_jelentes_XXXXXX")
          .string();
  if (::mkdtemp(minta.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  utvonal = minta;
}

void SemlegesKornyezet() {
  for (const char *nev : SemlegesValtozok)
    ::unsetenv(nev);
}

namespace {

// Puts fd at cel for the program to inherit. fd was opened close-on-exec,
// so that no descriptor but the three standard ones reaches the program;
// when it already is cel (the test's own was closed), the flag goes instead.
void Athelyez(int fd, int cel) {
  if (fd == cel) {
    if (::fcntl(fd, F_SETFD, 0) != 0)
      ::_exit(127);
  } else if (::dup2(fd, cel) < 0) {
    ::_exit(127);
  }
}

} // namespace

Futas Futtat(const std::string &bemenet, const FuttatasiBeallitas &b) {
  IdeiglenesKonyvtar tmp;
  std::string be = tmp.Fajl("stdin", bemenet);
  std::string ki = tmp.Utvonal() + "/stdout";
  std::string hiba = tmp.Utvonal() + "/stderr";
  const ProgramParancs program;

  // Standard input is opened here and shared with the program, so that its
  // offset afterwards tells how much of the input the program took.
  int fd0 = ::open(be.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd0 < 0)
    throw std::runtime_error("cannot open " + be);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fd0);
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    // Child. The test process is single-threaded here, so the calls need
    // not be async-signal-safe.
    int fd1 = ::open(b.kimenet_ide.empty() ? ki.c_str() : b.kimenet_ide.c_str(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int fd2 =
        ::open(hiba.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd1 < 0 || fd2 < 0)
      ::_exit(127);
    Athelyez(fd0, 0);
    Athelyez(fd1, 1);
    Athelyez(fd2, 2);
    SemlegesKornyezet();
    for (const auto &[k, v] : b.kornyezet)
      ::setenv(k.c_str(), v.c_str(), 1);
    for (const auto &k : b.torolt)
      ::unsetenv(k.c_str());
    if (!b.konyvtar.empty() && ::chdir(b.konyvtar.c_str()) != 0)
      ::_exit(127);
    ::signal(SIGPIPE, SIG_DFL);
    program.Inditas();
    ::_exit(127);
  }
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  Futas f;
  f.bemenet_olvasva = ::lseek(fd0, 0, SEEK_CUR);
  ::close(fd0);
  if (WIFEXITED(st))
    f.statusz = WEXITSTATUS(st);
  if (WIFSIGNALED(st))
    f.jelzes = WTERMSIG(st);
  if (b.kimenet_ide.empty())
    f.kimenet = FajlTartalom(ki);
  f.hibauzenet = FajlTartalom(hiba);
  return f;
}
