// Realistic sales files for the benchmarks, made deterministically from a
// seed: the same seed gives the same bytes on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Generalo {
public:
  explicit Generalo(std::uint64_t mag) : allapot(mag) {}

  // Appends one customer line: a name, 1 to 8 product/quantity pairs (3.5
  // on average), and the line end (LF, or CR LF when crlf is set).
  void Sor(std::string &ki, bool crlf = false);

  // Appends one product/quantity pair with a blank in front.
  void Par(std::string &ki);

  // Appends a customer name: one of a few thousand, some far more frequent
  // than others, as in a real shop.
  void Nev(std::string &ki);

  // Appends a quantity as people write it: 2, 1.5, 0.125, 0.75, 12, 2.06.
  void Mennyiseg(std::string &ki);

  // A number in [0, n), n > 0.
  std::uint32_t Kevesebb(std::uint32_t n);

protected:
  std::uint64_t Kovetkezo();

  std::uint64_t allapot;
};
