/*
 * Runs the built program once with its standard streams on files and gathers what it wrote and how
 * it ended. The streams are opened first, then the child is started and waited for, and the
 * captured files are read only after that, so no full pipe can stall either side. The temporary
 * directory must outlive those reads.
 */
#include "Futtatas.h"

#include "Folyamat.h"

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
  // Empty words are skipped: "a||b" gives "a" at 0, nothing at 2, then "b" at 3, where min turns
  // npos into the length 4 and i becomes 5, ending the loop.
  for (std::size_t i = 0; i <= emulator.size();) {
    std::size_t j = std::min(emulator.find('|', i), emulator.size());
    if (j > i)
      szavak.push_back(emulator.substr(i, j - i));
    i = j + 1;
  }
#endif
  szavak.push_back(ProgramUtvonal());
  // Pointers are taken only once szavak is complete, since a later push_back could move the
  // strings and leave argv dangling.
  for (std::string &szo : szavak)
    argv.push_back(szo.data());
  argv.push_back(nullptr);
}

void ProgramParancs::Inditas() const { ::execv(argv[0], argv.data()); }

IdeiglenesKonyvtar::IdeiglenesKonyvtar() {
  std::string minta =
      (std::filesystem::temp_directory_path() / "napi_jelentes_XXXXXX")
          .string();
  // mkdtemp replaces the X's in minta itself, so the name is kept only afterwards.
  if (::mkdtemp(minta.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  utvonal = minta;
}

void SemlegesKornyezet() {
  for (const char *nev : SemlegesValtozok)
    ::unsetenv(nev);
}

Futas Futtat(const std::string &bemenet, const FuttatasiBeallitas &b) {
  IdeiglenesKonyvtar tmp;
  std::string be = tmp.Fajl("stdin", bemenet);
  std::string ki =
      b.kimenet_ide.empty() ? tmp.Utvonal() + "/stdout" : b.kimenet_ide;
  std::string hiba = tmp.Utvonal() + "/stderr";

  // Standard input is opened here and shared with the program, so that its
  // offset afterwards tells how much of the input the program took.
  GyermekBeallitas gy;
  gy.bemenet = ::open(be.c_str(), O_RDONLY | O_CLOEXEC);
  gy.kimenet =
      ::open(ki.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  gy.hibakimenet =
      ::open(hiba.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  gy.kornyezet = b.kornyezet;
  gy.torolt = b.torolt;
  gy.konyvtar = b.konyvtar;
  if (gy.bemenet < 0 || gy.kimenet < 0 || gy.hibakimenet < 0) {
    for (int fd : {gy.bemenet, gy.kimenet, gy.hibakimenet})
      if (fd >= 0)
        ::close(fd);
    throw std::runtime_error("cannot open the standard streams in " +
                             tmp.Utvonal());
  }
  pid_t pid = ProgramotIndit(gy);
  ::close(gy.kimenet);
  ::close(gy.hibakimenet);
  const int st = Megvar(pid);
  Futas f;
  f.bemenet_olvasva = ::lseek(gy.bemenet, 0, SEEK_CUR);
  ::close(gy.bemenet);
  // Status 127 can also mean that the child could not be prepared or started.
  if (WIFEXITED(st))
    f.statusz = WEXITSTATUS(st);
  if (WIFSIGNALED(st))
    f.jelzes = WTERMSIG(st);
  // With kimenet_ide set, f.kimenet stays empty.
  if (b.kimenet_ide.empty())
    f.kimenet = FajlTartalom(ki);
  f.hibauzenet = FajlTartalom(hiba);
  return f;
}
