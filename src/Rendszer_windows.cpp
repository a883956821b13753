// The program's calls to the operating system on Windows (the C runtime's
// low-level I/O, and the Windows API where the runtime has no call). Standard
// output and standard error stay in text mode, so that every LF written goes
// out as CR LF; standard input stays in text mode too, so that a CR LF typed
// after the name is one line end and a byte 26 ends the input. The sales
// file is opened in binary mode: the program's own text-mode layer deals
// with its CR LF pairs and its byte 26.
#include "Rendszer.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <thread>

int FajlMegnyitas(const std::string &nev) {
  if (nev.find('\0') != std::string::npos)
    return -1;
  // _O_NOINHERIT: a process the program might start gets no copy of it.
  int fd = ::_open(nev.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0)
    return -1;
  // The runtime refuses to open a directory already; the check stays so
  // that no runtime that does let one through reads it as a sales file.
  struct _stat64 st;
  if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) == _S_IFDIR) {
    ::_close(fd);
    return -1;
  }
  return fd;
}

long long FajlMeret(int fd) {
  struct _stat64 st;
  if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
    return -1;
  return static_cast<long long>(st.st_size);
}

// The runtime's descriptors always block: a pipe set to the old no-wait
// mode of named pipes is not one the runtime deals in, so unlike on POSIX
// systems there is no "would block" to wait out when reading or writing.
long long Olvasas(int fd, char *hova, std::size_t n) {
  // _read takes an unsigned count and returns an int: a larger request is
  // cut to one whose count fits both, so a line over 2 GiB is read in
  // pieces rather than failing, or being taken for the end of the file.
  if (n > INT_MAX)
    n = INT_MAX;
  for (;;) {
    int k = ::_read(fd, hova, static_cast<unsigned>(n));
    if (k >= 0 || errno != EINTR)
      return k;
  }
}

bool MindKiir(int fd, const char *p, std::size_t n) {
  while (n > 0) {
    std::size_t darab = n > INT_MAX ? INT_MAX : n;
    // In text mode the count returned is of the bytes taken from p, the
    // CRs added in front of LFs not included.
    int k = ::_write(fd, p, static_cast<unsigned>(darab));
    if (k < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

bool Lezaras(int fd) { return ::_close(fd) == 0; }

bool Terminal(int fd) { return ::_isatty(fd) != 0; }

bool AzonnalOlvashato(int fd) {
  // A console hands over a line only once Enter ends it, with its line end:
  // the rest of a line already begun is there at once.
  if (::_isatty(fd))
    return true;
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD van = 0;
  if (h == INVALID_HANDLE_VALUE ||
      !::PeekNamedPipe(h, nullptr, 0, nullptr, &van, nullptr))
    return true; // a file, or an error the read will report
  return van > 0;
}

// The name goes to the runtime's _open, which hands it to the ANSI file
// function CreateFileA: it converts it to UTF-16 in a buffer of MAX_PATH (260)
// units, the terminating NUL included, and fails for anything longer, since the
// program declares no long-path awareness. A unit stands for at most as many
// bytes as the ANSI code page's longest character (1 in the Western code
// pages, 2 in the East Asian ones, up to 4 in UTF-8), so no longer name in
// bytes can open a file.
std::size_t UtvonalKorlat() {
  CPINFO cp;
  unsigned leghosszabb = 1;
  if (::GetCPInfo(CP_ACP, &cp) && cp.MaxCharSize > 1)
    leghosszabb = cp.MaxCharSize;
  return static_cast<std::size_t>(MAX_PATH - 1) * leghosszabb;
}

// ReadFile with the offset in an OVERLAPPED leaves the descriptor's handle
// usable by other threads reading at other offsets at the same time. On a
// handle opened for synchronous reading, as the runtime opens every file,
// Windows still moves the handle's file pointer to the end of what was
// read: a plain Olvasas on the same descriptor afterwards goes on from
// there, not from where the last plain read left off.
long long PozicionaltOlvasas(int fd, char *hova, std::size_t n, long long hol) {
  if (fd < 0 || hol < 0)
    return -1;
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE)
    return -1;
  long long olvasva = 0;
  while (n > 0) {
    // ReadFile takes a 32-bit count: pieces of at most INT_MAX bytes.
    const DWORD darab = static_cast<DWORD>(n > INT_MAX ? INT_MAX : n);
    const unsigned long long hely =
        static_cast<unsigned long long>(hol + olvasva);
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(hely & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(hely >> 32);
    DWORD k = 0;
    if (!::ReadFile(h, hova + olvasva, darab, &k, &ov)) {
      if (::GetLastError() == ERROR_HANDLE_EOF)
        break;
      // What was read before the failure is given; the next read at the
      // following offset meets the failure again and reports it.
      return olvasva > 0 ? olvasva : -1;
    }
    olvasva += k;
    n -= k;
    if (k < darab)
      break;
  }
  return olvasva;
}

unsigned ElerhetoProcesszorok() {
  DWORD_PTR folyamat = 0;
  DWORD_PTR rendszer = 0;
  // The mask covers the process's processor group, the CPUs Windows lets
  // it run on (a job object or "start /affinity" narrows it).
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &folyamat, &rendszer)) {
    const int db = std::popcount(static_cast<unsigned long long>(folyamat));
    if (db > 0)
      return static_cast<unsigned>(db);
  }
  const unsigned osszes = std::thread::hardware_concurrency();
  return osszes > 0 ? osszes : 1;
}

// Windows sets no limit on a process's address space: a job object may cap
// the memory it commits, which the program meets as memory that runs out.
Cimter CimterHelyzet() { return Cimter{-1, -1}; }

// A job object's limits are not taken over: its cap on committed memory
// already makes an allocation fail, and a CPU rate it sets is not read.
void CimterKorlatozas(long long) {}
void KontenerKorlatokAtvetele() {}

namespace {
unsigned __stdcall SzalBelepes(void *p) {
  const SzalFeladat *f = static_cast<const SzalFeladat *>(p);
  f->fuggveny(f->adat);
  return 0;
}
} // namespace

bool SzalInditas(const SzalFeladat &feladat, std::size_t verem,
                 SzalAzonosito &szal) {
  // _beginthreadex rather than CreateThread: the runtime then sets the
  // thread up for its own calls. The size reserves the stack; Windows
  // commits its pages as they are used.
  std::uintptr_t h =
      ::_beginthreadex(nullptr, static_cast<unsigned>(verem), SzalBelepes,
                       const_cast<SzalFeladat *>(&feladat),
                       STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (h == 0)
    return false;
  // The thread's handle is all there is to keep: it stands for the
  // SzalAllapot itself, which is never made here.
  szal = reinterpret_cast<SzalAllapot *>(h);
  return true;
}

void SzalBevaras(SzalAzonosito szal) {
  HANDLE h = reinterpret_cast<HANDLE>(szal);
  ::WaitForSingleObject(h, INFINITE);
  ::CloseHandle(h);
}
