// The program's console output, and its way of giving up.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Buffered output on a file descriptor. A write that fails is an error of
// the program's, never silence: Urit reports it and ends the process.
class Kimenet {
public:
  // soronkent: every complete line goes out at once (see SorVege), for a
  // person watching a terminal; otherwise the output waits for a full
  // buffer, which costs far fewer writes to a file or a pipe.
  explicit Kimenet(int fd, bool soronkent = false)
      : fd(fd), soronkent(soronkent) {}
  // Output kept in memory: what is written out is appended to gyujto.
  explicit Kimenet(std::string &gyujto) : gyujto(&gyujto) {}
  Kimenet(const Kimenet &) = delete;
  Kimenet &operator=(const Kimenet &) = delete;

  // The program's standard output: line by line to a terminal, buffered to
  // anything else.
  static Kimenet &Szabvanyos();

  // The usual case, a text that fits, is inline: the report writes three
  // texts a customer, and a call for each costs more than the copy, which
  // the compiler makes without a call when the length is known.
  void Ir(std::string_view s) {
    if (s.size() <= Kapacitas - hossz) {
      std::memcpy(puffer + hossz, s.data(), s.size());
      hossz += s.size();
    } else {
      IrUritve(s);
    }
  }

  // Room for n more bytes in the buffer, n at most Kapacitas; the caller
  // writes there and then calls Lep(k) with what it wrote.
  char *Hely(std::size_t n) {
    if (n > Kapacitas - hossz)
      Urit();
    return puffer + hossz;
  }
  void Lep(std::size_t k) { hossz += k; }

  // A line is complete: out with it now when the output goes line by line.
  void SorVege() {
    if (soronkent)
      Urit();
  }

  // Writes out what is buffered. On failure: "Irasi hiba" on standard error
  // and exit status 1.
  void Urit();

  // Writes out what is buffered; false when the write fails. The buffer is
  // empty afterwards either way.
  bool Kiir();

  // Ir for a text of any length that reports a failed write instead of
  // ending the process: false then, and the buffer is empty.
  bool Atad(std::string_view s);

  static constexpr std::size_t Kapacitas = std::size_t{1} << 16;

protected:
  // Ir for a text that does not fit in what is left of the buffer.
  void IrUritve(std::string_view s);

  int fd = -1;
  bool soronkent = false;
  std::string *gyujto = nullptr; // in memory instead of fd when set
  std::size_t hossz = 0;
  char puffer[Kapacitas];
};

// Writes uzenet to standard error, after what the report has buffered so
// far, and ends the process with exit status 1.
//
// On a thread that makes one piece of the report it throws a DarabHiba
// instead: ending the process there would pull it from under the thread
// that writes the report, which alone knows what has been written. That
// thread catches it and gives up as told here, in the right place.
[[noreturn]] void HibaKilepes(std::string_view uzenet);

struct DarabHiba {
  std::string_view uzenet; // a literal: nothing to allocate when memory is out
};

// Marks the calling thread as one that makes a piece of the report:
// HibaKilepes throws there (see above).
void DarabSzalJelolese();
bool DarabSzal();
