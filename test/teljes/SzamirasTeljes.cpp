// SzamIr against the reference writer on every one of the 2^32 float bit
// patterns, on two threads. It takes many minutes, so it is no part of the
// test suite. PRINTF_EXPONENT_DIGITS is honoured by both sides, so a run
// with it set to 2 checks the two-digit exponents.
//
//   napi_jelentes_teljes [ELSO UTOLSO]
//
// ELSO and UTOLSO (hexadecimal bit patterns, both included) narrow the
// check to a range. Prints the number of mismatches and the first few; the
// exit status is 0 when there are none.
#include "Referencia.h"
#include "Szamiras.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int Szalak = 2;
constexpr std::uint64_t Szelet = 1u << 20; // bit patterns taken at a time
constexpr std::size_t Megorzott = 20;      // mismatches described in full

struct Elteres {
  std::uint32_t bitek;
  std::string gyors;
  std::string referencia;
};

class Ellenorzes {
public:
  Ellenorzes(std::uint64_t elso, std::uint64_t utolso, int kitevo_jegyek)
      : kovetkezo(elso), vege(utolso + 1), kitevo_jegyek(kitevo_jegyek) {}

  // One thread's share: slices taken in turn until none is left.
  void Szal() {
    for (;;) {
      const std::uint64_t tol = kovetkezo.fetch_add(Szelet);
      if (tol >= vege)
        return;
      const std::uint64_t ig = std::min(vege, tol + Szelet);
      std::uint64_t db = 0;
      for (std::uint64_t b = tol; b < ig; ++b)
        db += !Egyezik(static_cast<std::uint32_t>(b));
      elteres_db += db;
      kesz += ig - tol;
    }
  }

  std::uint64_t Kesz() const { return kesz; }
  std::uint64_t EltereseDb() const { return elteres_db; }
  std::vector<Elteres> Peldak() {
    std::lock_guard<std::mutex> z(zar);
    std::sort(
        peldak.begin(), peldak.end(),
        [](const Elteres &a, const Elteres &b) { return a.bitek < b.bitek; });
    return peldak;
  }

protected:
  bool Egyezik(std::uint32_t b) {
    const float x = std::bit_cast<float>(b);
    char gyors[SzamIrasHossz + 8];
    const char *v = SzamIr(gyors, x, kitevo_jegyek);
    char ref[ReferenciaSzamHossz];
    const std::size_t rh = ReferenciaSzamIr(ref, x, kitevo_jegyek);
    const std::size_t h = v - gyors;
    if (h <= SzamIrasHossz && h == rh && std::memcmp(gyors, ref, h) == 0)
      return true;
    std::lock_guard<std::mutex> z(zar);
    // Keep the lowest patterns seen, whichever thread met them first.
    peldak.push_back({b, std::string(gyors, std::min(h, sizeof gyors)),
                      std::string(ref, rh)});
    if (peldak.size() > 4 * Megorzott) {
      std::sort(
          peldak.begin(), peldak.end(),
          [](const Elteres &a, const Elteres &c) { return a.bitek < c.bitek; });
      peldak.resize(Megorzott);
    }
    return false;
  }

  std::atomic<std::uint64_t> kovetkezo;
  const std::uint64_t vege;
  const int kitevo_jegyek;
  std::atomic<std::uint64_t> kesz{0};
  std::atomic<std::uint64_t> elteres_db{0};
  std::mutex zar;
  std::vector<Elteres> peldak;
};

bool Hexa(const char *s, std::uint64_t &ertek) {
  char *v = nullptr;
  ertek = std::strtoull(s, &v, 16);
  return *s != '\0' && *v == '\0' && ertek <= 0xffffffffu;
}

} // namespace

int main(int argc, char **argv) {
  std::uint64_t elso = 0;
  std::uint64_t utolso = 0xffffffffu;
  if (argc == 3) {
    if (!Hexa(argv[1], elso) || !Hexa(argv[2], utolso) || elso > utolso) {
      std::fprintf(stderr, "usage: %s [FIRST LAST] (hexadecimal)\n", argv[0]);
      return 2;
    }
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [FIRST LAST] (hexadecimal)\n", argv[0]);
    return 2;
  }
  // Unset for three exponent digits, 2 for two: the rule for other values
  // has a table of its own among the unit tests.
  const char *beallitas = std::getenv("PRINTF_EXPONENT_DIGITS");
  if (beallitas != nullptr && std::string_view(beallitas) != "2") {
    std::fprintf(stderr, "%s: PRINTF_EXPONENT_DIGITS must be unset or 2\n",
                 argv[0]);
    return 2;
  }
  const int kitevo_jegyek = beallitas == nullptr ? 3 : 2;
  const std::uint64_t osszes = utolso - elso + 1;
  std::printf("SzamIr against snprintf \"%%.6g\": bit patterns 0x%08" PRIx64
              " to 0x%08" PRIx64 ", %d exponent digits, %d threads\n",
              elso, utolso, kitevo_jegyek, Szalak);
  std::fflush(stdout);

  const auto kezdet = std::chrono::steady_clock::now();
  auto eltelt = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         kezdet)
        .count();
  };
  Ellenorzes e(elso, utolso, kitevo_jegyek);
  std::vector<std::thread> szalak;
  for (int i = 0; i < Szalak; ++i)
    szalak.emplace_back([&e] { e.Szal(); });
  // Progress every half minute, so that a long run shows it is alive.
  double jelentve = 0;
  while (e.Kesz() < osszes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (eltelt() - jelentve >= 30) {
      jelentve = eltelt();
      std::printf("  %5.1f%% after %.0f s, %" PRIu64 " mismatches so far\n",
                  100.0 * static_cast<double>(e.Kesz()) /
                      static_cast<double>(osszes),
                  jelentve, e.EltereseDb());
      std::fflush(stdout);
    }
  }
  for (std::thread &t : szalak)
    t.join();

  const std::uint64_t db = e.EltereseDb();
  std::printf("%" PRIu64 " mismatches in %" PRIu64 " bit patterns, %.1f s\n",
              db, osszes, eltelt());
  const std::vector<Elteres> peldak = e.Peldak();
  for (std::size_t i = 0; i < peldak.size() && i < Megorzott; ++i) {
    const float x = std::bit_cast<float>(peldak[i].bitek);
    std::printf("  0x%08" PRIx32 " (%.9g): SzamIr \"%s\", reference \"%s\"\n",
                peldak[i].bitek, static_cast<double>(x),
                peldak[i].gyors.c_str(), peldak[i].referencia.c_str());
  }
  return db == 0 ? 0 : 1;
}
