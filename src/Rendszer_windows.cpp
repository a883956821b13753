// The program's calls to the operating system on Windows (the C runtime's
// low-level I/O). Standard output and standard error stay in text mode, so
// that every LF written goes out as CR LF; standard input stays in text mode
// too, so that a CR LF typed after the name is one line end and a byte 26
// ends the input. The sales file is opened in binary mode: the program's
// own text-mode layer deals with its CR LF pairs and its byte 26.
#include "Rendszer.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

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

void Lezaras(int fd) { ::_close(fd); }
