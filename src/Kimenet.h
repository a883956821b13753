// The program's console output.
#pragma once

#include "Foglalas.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// Buffered output on a file descriptor, or output kept in memory. A write to
// the descriptor that fails is an error of the program's, never silence: Ir,
// Urit and everything that writes end the process with "Irasi hiba" then
// (see HibaKilepes); only ProbalUrit reports it instead.
class Kimenet {
public:
  // soronkent: every complete line goes out at once (see SorVege), for a
  // person watching a terminal; otherwise the output waits for a full
  // buffer, which costs far fewer writes to a file or a pipe.
  explicit Kimenet(int fd, bool soronkent = false);
  // Output kept in memory, in a buffer that grows to hold all of it (see
  // Tartalom): it is written nowhere, so nothing is copied on its way. The
  // buffer is on the heap in either case, so that the object stays small: a
  // thread with a small stack can keep one there.
  Kimenet();
  Kimenet(const Kimenet &) = delete;
  Kimenet &operator=(const Kimenet &) = delete;

  // The program's standard output: line by line to a terminal, buffered to
  // anything else.
  static Kimenet &Szabvanyos();

  // The usual case, a text that fits, is inline: the report writes three
  // texts a customer, and a call for each costs more than the copy, which
  // the compiler makes without a call when the length is known.
  void Ir(std::string_view s) {
    if (s.size() <= kapacitas - hossz) {
      std::memcpy(puffer.get() + hossz, s.data(), s.size());
      hossz += s.size();
    } else {
      IrHosszu(s);
    }
  }

  // Room for n more bytes, n at most Kapacitas; the caller writes there and
  // then calls Lep(k) with what it wrote.
  char *Hely(std::size_t n) {
    if (n > kapacitas - hossz)
      Helyet(n);
    return puffer.get() + hossz;
  }
  void Lep(std::size_t k) { hossz += k; }

  // A line is complete: out with it now when the output goes line by line.
  void SorVege() {
    if (soronkent)
      Urit();
  }

  // Writes out what is buffered; in memory, it stays where it is.
  void Urit();

  // What was written to the output kept in memory, until the next write.
  std::string_view Tartalom() const { return {puffer.get(), hossz}; }
  // Empties the output kept in memory; its buffer stays for what follows.
  void Torol() { hossz = 0; }
  // Room for n bytes in memory at least, made now, so that the buffer need
  // not grow step by step: each step may move what it holds to fresh pages,
  // and a fresh page costs a fault at its first touch. Fails as Noveles
  // does; an empty buffer is then gone, and the next write makes one.
  void Foglal(std::size_t n);

  // Writes out what is buffered; false when the write fails. For the
  // message of a failure, which is to be given whatever becomes of the
  // report. The buffer is empty afterwards either way.
  bool ProbalUrit();

  static constexpr std::size_t Kapacitas = std::size_t{1} << 16;

protected:
  // Makes room for n bytes: writes out the buffer, or grows it in memory.
  void Helyet(std::size_t n);
  // Ir for a text that does not fit in what is left of the buffer.
  void IrHosszu(std::string_view s);

  int fd = -1; // -1: the output is kept in memory
  bool soronkent = false;
  MallocPuffer puffer; // grows by realloc in memory
  std::size_t kapacitas = 0;
  std::size_t hossz = 0;
};
