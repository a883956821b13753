// Runs the built program the way a user does: a name typed at its prompt,
// its standard output, standard error and exit status taken whole.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct Futas {
  std::string kimenet;    // standard output
  std::string hibauzenet; // standard error
  int statusz = -1;       // exit status; -1 when it did not exit normally
  int jelzes = 0;         // the signal that ended it, if one did
  long long bemenet_olvasva = -1; // bytes of standard input it took
};

// The variables that change what the program writes (PRINTF_EXPONENT_DIGITS
// and the locale's): the runners remove them from the program's
// environment, so that a run does not depend on the environment the tests
// run in, and then set the ones a test asks for.
inline constexpr const char *SemlegesValtozok[] = {"PRINTF_EXPONENT_DIGITS",
                                                   "LANG",
                                                   "LANGUAGE",
                                                   "LC_ALL",
                                                   "LC_CTYPE",
                                                   "LC_NUMERIC",
                                                   "LC_COLLATE",
                                                   "LC_MONETARY",
                                                   "LC_MESSAGES",
                                                   "LC_TIME",
                                                   "LOCPATH"};

// Removes the variables of SemlegesValtozok from the environment; on POSIX
// systems every child of the tests (Folyamat.h) calls it before it sets the
// variables a test asks for.
void SemlegesKornyezet();

struct FuttatasiBeallitas {
  // Extra environment variables, set on top of the test's own environment
  // with the variables of SemlegesValtozok removed.
  std::vector<std::pair<std::string, std::string>> kornyezet;
  // Variables removed from the environment.
  std::vector<std::string> torolt;
  // Where standard output goes instead of being captured ("/dev/full").
  std::string kimenet_ide;
  // The working directory; the test's own when empty.
  std::string konyvtar;
};

// The whole contents of a file, as bytes.
std::string FajlTartalom(const std::string &utvonal);

// The path of the built napi_jelentes.
std::string ProgramUtvonal();

// True in a cross build for another processor, whose programs run under an
// emulator (NAPI_JELENTES_EMULATOR: its command, words separated by |): the
// runners start the program through it, and what the emulator itself
// changes (its own reservations of address space, the memory it uses) no
// test can judge there.
#ifdef NAPI_JELENTES_EMULATOR
inline constexpr bool Emulatorban = true;
#else
inline constexpr bool Emulatorban = false;
#endif

// The command that starts the built program: its path, behind the
// emulator's command in a cross build, since no program for another
// processor can be started directly. Made before fork, so that the child
// only calls Inditas.
class ProgramParancs {
public:
  ProgramParancs();
  ProgramParancs(const ProgramParancs &) = delete;
  ProgramParancs &operator=(const ProgramParancs &) = delete;

  // Replaces the calling process with the program, with no arguments;
  // returns only when that fails.
  void Inditas() const;

protected:
  std::vector<std::string> szavak;
  std::vector<char *> argv;
};

// Runs napi_jelentes with bemenet as its whole standard input.
Futas Futtat(const std::string &bemenet,
             const FuttatasiBeallitas &beallitas = {});

// The prompt line that every run begins with.
inline const std::string Keres = "Kerem az inputfajl nevet:\n";

// The text as the program writes it: on Windows standard output and
// standard error are in text mode, and every LF goes out as CR LF.
inline std::string Kiirva(const std::string &s) {
#ifdef _WIN32
  std::string crlf;
  crlf.reserve(s.size() + s.size() / 8);
  for (char c : s) {
    if (c == '\n')
      crlf += '\r';
    crlf += c;
  }
  return crlf;
#else
  return s;
#endif
}

// What the program meant to write, back from what it wrote: Kiirva undone,
// every CR LF made LF on Windows. When Kiirva of the result is not s again,
// s held a LF that text mode did not write.
inline std::string LfSorvegekkel(const std::string &s) {
#ifdef _WIN32
  std::string lf;
  lf.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'))
      lf += s[i];
  return lf;
#else
  return s;
#endif
}

// A fresh temporary directory for one test; removed with its contents when
// the object goes.
class IdeiglenesKonyvtar {
public:
  IdeiglenesKonyvtar();
  ~IdeiglenesKonyvtar();
  IdeiglenesKonyvtar(const IdeiglenesKonyvtar &) = delete;
  IdeiglenesKonyvtar &operator=(const IdeiglenesKonyvtar &) = delete;

  const std::string &Utvonal() const { return utvonal; }
  // Writes a file of these bytes in the directory and returns its path.
  std::string Fajl(const std::string &nev, const std::string &tartalom) const;

protected:
  std::string utvonal;
};
