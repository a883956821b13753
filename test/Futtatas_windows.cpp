// The runner of Futtatas.h on Windows: the program is started with
// CreateProcess, its standard streams redirected to files in a temporary
// directory, its environment and working directory set as the test asks.
#include "Futtatas.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef NAPI_JELENTES_PROGRAM
#error "NAPI_JELENTES_PROGRAM must name the built program"
#endif

namespace {

// Windows compares the names of environment variables without case.
bool UgyanazANev(const std::string &a, const std::string &b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

std::string Nev(const std::string &bejegyzes) {
  // A leading '=' belongs to the name (the hidden "=C:" entries).
  std::size_t e = bejegyzes.find('=', 1);
  return bejegyzes.substr(0, e);
}

// The test's own environment with the settings applied, as the block that
// CreateProcess takes: "NAME=value" strings, each ended by a NUL, sorted by
// name, and one more NUL at the end.
std::string Kornyezet(const FuttatasiBeallitas &b) {
  std::vector<std::string> bejegyzesek;
  char *blokk = ::GetEnvironmentStringsA();
  for (const char *p = blokk; p != nullptr && *p != '\0';
       p += std::strlen(p) + 1)
    bejegyzesek.emplace_back(p);
  if (blokk != nullptr)
    ::FreeEnvironmentStringsA(blokk);

  auto torol = [&](const std::string &nev) {
    std::erase_if(bejegyzesek, [&](const std::string &e) {
      return UgyanazANev(Nev(e), nev);
    });
  };
  for (const char *nev : SemlegesValtozok)
    torol(nev);
  for (const auto &[k, v] : b.kornyezet) {
    torol(k);
    bejegyzesek.push_back(k + "=" + v);
  }
  for (const auto &k : b.torolt)
    torol(k);
  std::sort(bejegyzesek.begin(), bejegyzesek.end(),
            [](const std::string &x, const std::string &y) {
              return ::_stricmp(Nev(x).c_str(), Nev(y).c_str()) < 0;
            });
  std::string eredmeny;
  for (const auto &e : bejegyzesek) {
    eredmeny += e;
    eredmeny.push_back('\0');
  }
  eredmeny.push_back('\0');
  return eredmeny;
}

// A handle that the started program inherits.
HANDLE OrokoltFajl(const std::string &ut, bool iras) {
  SECURITY_ATTRIBUTES sa{};
  sa.nLength = sizeof sa;
  sa.bInheritHandle = TRUE;
  HANDLE h = ::CreateFileA(
      ut.c_str(), iras ? GENERIC_WRITE : GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &sa,
      iras ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    throw std::runtime_error("cannot open " + ut);
  return h;
}

} // namespace

std::string ProgramUtvonal() {
  return std::filesystem::path(NAPI_JELENTES_PROGRAM).make_preferred().string();
}

void SemlegesKornyezet() {
  for (const char *nev : SemlegesValtozok)
    ::_putenv_s(nev, "");
}

IdeiglenesKonyvtar::IdeiglenesKonyvtar() {
  static std::atomic<unsigned> sorszam{0};
  const std::filesystem::path alap = std::filesystem::temp_directory_path();
  for (int proba = 0; proba < 1000; ++proba) {
    std::filesystem::path p =
        alap / ("napi_jelentes_" + std::to_string(::GetCurrentProcessId()) +
                "_" + std::to_string(sorszam++));
    std::error_code ec;
    if (std::filesystem::create_directory(p, ec)) {
      utvonal = p.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory");
}

Futas Futtat(const std::string &bemenet, const FuttatasiBeallitas &b) {
  IdeiglenesKonyvtar tmp;
  std::string be = tmp.Fajl("stdin", bemenet);
  std::string ki = tmp.Utvonal() + "/stdout";
  std::string hiba = tmp.Utvonal() + "/stderr";
  std::string program = ProgramUtvonal();

  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = OrokoltFajl(be, false);
  si.hStdOutput = OrokoltFajl(b.kimenet_ide.empty() ? ki : b.kimenet_ide, true);
  si.hStdError = OrokoltFajl(hiba, true);
  std::string kornyezet = Kornyezet(b);
  std::string parancssor = "\"" + program + "\"";
  PROCESS_INFORMATION pi{};
  BOOL elindult = ::CreateProcessA(
      program.c_str(), parancssor.data(), nullptr, nullptr, TRUE, 0,
      kornyezet.data(), b.konyvtar.empty() ? nullptr : b.konyvtar.c_str(), &si,
      &pi);
  // Standard input stays open here: the program shares its file pointer,
  // which afterwards tells how much of the input the program took.
  ::CloseHandle(si.hStdOutput);
  ::CloseHandle(si.hStdError);
  if (!elindult) {
    ::CloseHandle(si.hStdInput);
    throw std::runtime_error("CreateProcess failed for " + program);
  }
  ::WaitForSingleObject(pi.hProcess, INFINITE);
  LARGE_INTEGER hol{};
  const LARGE_INTEGER nulla{};
  const bool ismert =
      ::SetFilePointerEx(si.hStdInput, nulla, &hol, FILE_CURRENT) != 0;
  ::CloseHandle(si.hStdInput);
  DWORD kod = 0;
  ::GetExitCodeProcess(pi.hProcess, &kod);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);

  Futas f;
  if (ismert)
    f.bemenet_olvasva = hol.QuadPart;
  // An exception that ended the program (an access violation, say) leaves
  // its code as the exit code: that is no normal exit.
  if (kod >= 0xC0000000u)
    f.jelzes = static_cast<int>(kod & 0x7FFFFFFFu);
  else
    f.statusz = static_cast<int>(kod);
  if (b.kimenet_ide.empty())
    f.kimenet = FajlTartalom(ki);
  f.hibauzenet = FajlTartalom(hiba);
  return f;
}
