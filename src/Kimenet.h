// The program's console output, and its way of giving up.
#pragma once

#include <cstddef>
#include <string_view>

// Buffered output on a file descriptor. A write that fails is an error of
// the program's, never silence: Urit reports it and ends the process.
class Kimenet {
public:
  explicit Kimenet(int fd) : fd(fd) {}
  Kimenet(const Kimenet &) = delete;
  Kimenet &operator=(const Kimenet &) = delete;

  // The program's standard output.
  static Kimenet &Szabvanyos();

  void Ir(std::string_view s);

  // Room for n more bytes in the buffer, n at most Kapacitas; the caller
  // writes there and then calls Lep(k) with what it wrote.
  char *Hely(std::size_t n);
  void Lep(std::size_t k) { hossz += k; }

  // Writes out what is buffered. On failure: "Irasi hiba" on standard error
  // and exit status 1.
  void Urit();

  // Writes out what is buffered; false when the write fails. The buffer is
  // empty afterwards either way.
  bool Kiir();

  static constexpr std::size_t Kapacitas = std::size_t{1} << 16;

protected:
  int fd;
  std::size_t hossz = 0;
  char puffer[Kapacitas];
};

// Writes uzenet to standard error, after what the report has buffered so
// far, and ends the process with exit status 1.
[[noreturn]] void HibaKilepes(std::string_view uzenet);
