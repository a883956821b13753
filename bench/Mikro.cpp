// Microbenchmarks: the line reader (text-mode reading, splitting and
// quantity reading, the scalar and the block reader of a line, the
// enumerator), the quantity reader alone and the
// number writer, with and without its straight path.

#include "Felsorolo.h"
#include "Generalas.h"
#include "Infile.h"
#include "Mennyiseg.h"
#include "Szamiras.h"
#include "Szovegfajl.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t FajlMeret = std::size_t{32} << 20;

using SorOlvaso = const char *(*)(const char *, const char *, const char *,
                                  Statusz &, Vasarlo &);

// A generated sales file in the temporary directory, made once per run and
// removed at exit. After the first pass it is read from the page cache, so
// the benchmarks measure the program's work, not the disk.
struct Mintafajl {
  std::string nev;
  std::size_t meret = 0;
  std::size_t sorok = 0;
};

const Mintafajl &Fajl(bool crlf) {
  static Mintafajl f[2];
  Mintafajl &m = f[crlf];
  if (!m.nev.empty())
    return m;
  m.nev = (std::filesystem::temp_directory_path() /
           ("napi_jelentes_mikro_" + std::to_string(::getpid()) +
            (crlf ? "_crlf" : "") + ".txt"))
              .string();
  Generalo g(1);
  std::string s;
  s.reserve(FajlMeret + 4096);
  while (s.size() < FajlMeret) {
    g.Sor(s, crlf);
    ++m.sorok;
  }
  std::FILE *ki = std::fopen(m.nev.c_str(), "wb");
  if (ki == nullptr || std::fwrite(s.data(), 1, s.size(), ki) != s.size() ||
      std::fclose(ki) != 0) {
    std::perror(m.nev.c_str());
    std::exit(1);
  }
  m.meret = s.size();
  static bool torles = false;
  if (!torles) {
    torles = true;
    std::atexit([] {
      for (const Mintafajl &t : f)
        if (!t.nev.empty())
          std::remove(t.nev.c_str());
    });
  }
  return m;
}

void Eredmeny(benchmark::State &state, const Mintafajl &m) {
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * m.meret));
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * m.sorok));
}

// Text-mode reading alone: blocks, line ends, CR LF.
void BM_SzovegfajlSor(benchmark::State &state) {
  const Mintafajl &m = Fajl(state.range(0) != 0);
  for (auto _ : state) {
    Szovegfajl f;
    if (!f.Nyit(m.nev))
      state.SkipWithError("cannot open the sample file");
    std::string_view sor;
    std::size_t db = 0;
    while (f.Sor(sor))
      ++db;
    benchmark::DoNotOptimize(db);
  }
  Eredmeny(state, m);
}
BENCHMARK(BM_SzovegfajlSor)->ArgName("crlf")->Arg(0)->Arg(1);

// The reader: each line split into name, products and quantities.
void BM_InfileRead(benchmark::State &state) {
  const Mintafajl &m = Fajl(false);
  for (auto _ : state) {
    Infile f;
    f.Nyit(m.nev);
    Statusz sx;
    Vasarlo dx;
    for (f.Read(sx, dx); sx == norm; f.Read(sx, dx))
      benchmark::DoNotOptimize(dx.Mennyisegek.data());
  }
  Eredmeny(state, m);
}
BENCHMARK(BM_InfileRead);

// The line reader alone, on lines already in memory: the scalar reader
// (blokkos 0) against the block reader (1), which is the scalar one on a
// processor without block masks, and its AVX-512 twin (2), where the
// processor has one (skipped elsewhere). 256 KiB of lines, the reader's usual
// buffer, so that they stay in the cache as they do when read.
void BM_SorOlvasas(benchmark::State &state) {
  static const std::string sorok = [] {
    Generalo g(4);
    std::string s;
    while (s.size() < Szovegfajl::KezdoKapacitas)
      g.Sor(s, false);
    return s;
  }();
  const SorOlvaso olvaso = state.range(0) == 2   ? SorOlvasasAvx512
                           : state.range(0) == 1 ? SorOlvasasBlokkos
                                                 : SorOlvasasSkalar;
  if (olvaso == nullptr) {
    state.SkipWithError("no AVX-512 reader for this processor");
    return;
  }
  const char *const eleje = sorok.data();
  const char *const vege = eleje + sorok.size();
  std::size_t db = 0;
  for (auto _ : state) {
    Statusz sx = norm;
    Vasarlo dx;
    for (const char *p = eleje; p < vege && sx == norm; ++db) {
      p = olvaso(p, vege, vege, sx, dx) + 1;
      benchmark::DoNotOptimize(dx.Mennyisegek.data());
    }
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * sorok.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(db));
}
BENCHMARK(BM_SorOlvasas)->ArgName("blokkos")->Arg(0)->Arg(1)->Arg(2);

// The enumerator as the report walks it: a read and a Current per customer.
void BM_Felsorolo(benchmark::State &state) {
  const Mintafajl &m = Fajl(false);
  for (auto _ : state) {
    Felsorolo t(m.nev);
    float ossz = 0.0f;
    for (t.First(); !t.End(); t.Next())
      ossz += t.Current().OsszSuly;
    benchmark::DoNotOptimize(ossz);
  }
  Eredmeny(state, m);
}
BENCHMARK(BM_Felsorolo);

// Quantities, each followed by a blank as in a line.
std::vector<std::string> Mennyisegek(int fajta) {
  std::vector<std::string> v;
  Generalo g(2);
  for (int i = 0; i < 4096; ++i) {
    std::string s;
    if (fajta == 0) {
      g.Mennyiseg(s); // as written on receipts
    } else {
      // Beyond the short exact path: long digit runs, far exponents,
      // subnormals.
      static const char *const Hosszu[] = {
          "3.14159265358979", "123456789", "0.1234567891", "1e-40",
          "2.5e30",           "7e-12",     "16777217",     "9.999999e37"};
      s = Hosszu[g.Kevesebb(8)];
    }
    s.push_back(' ');
    v.push_back(std::move(s));
  }
  return v;
}

void BM_MennyisegOlvas(benchmark::State &state) {
  std::vector<std::string> v = Mennyisegek(static_cast<int>(state.range(0)));
  std::size_t bajt = 0;
  for (const std::string &s : v)
    bajt += s.size();
  for (auto _ : state) {
    for (const std::string &s : v) {
      float f;
      MennyisegOlvasas m = MennyisegOlvas(s.data(), s.data() + s.size(), f);
      benchmark::DoNotOptimize(f);
      benchmark::DoNotOptimize(m);
    }
  }
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * v.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bajt));
}
BENCHMARK(BM_MennyisegOlvas)->ArgName("hosszu")->Arg(0)->Arg(1);

// Numbers to write: 0, customer totals; 1, a shop's running totals, which
// grow into exponent form; 2, any finite float bit pattern, which mostly
// needs the exact path; 3, the rare magnitudes just beyond the straight
// path's, from 2^20 to 2^40 (a big shop's total) and from 2^-17 to 2^-14 (a
// tiny quantity), half of each.
std::vector<float> Szamok(int fajta) {
  std::vector<float> v;
  Generalo g(3);
  float ossz = 0.0f;
  while (v.size() < 4096) {
    if (fajta == 3) {
      const bool nagy = v.size() % 2 == 0;
      const auto e = static_cast<std::uint32_t>(
          nagy ? 127 + 20 + g.Kevesebb(20) : 127 - 17 + g.Kevesebb(3));
      v.push_back(std::bit_cast<float>(
          e << 23 | static_cast<std::uint32_t>(g.Kevesebb(0x800000u))));
      continue;
    }
    if (fajta == 2) {
      float f = std::bit_cast<float>(
          static_cast<std::uint32_t>(g.Kevesebb(0xffffffffu)));
      if (std::isfinite(f))
        v.push_back(f);
      continue;
    }
    std::string s;
    for (int i = 1 + static_cast<int>(g.Kevesebb(8)); i > 0; --i) {
      s.clear();
      g.Mennyiseg(s);
      ossz += std::strtof(s.c_str(), nullptr) * (fajta == 1 ? 1000.0f : 1.0f);
    }
    v.push_back(ossz);
    if (fajta == 0)
      ossz = 0.0f;
  }
  return v;
}

template <char *(*Iro)(char *, float, int)>
void Szamiras(benchmark::State &state) {
  std::vector<float> v = Szamok(static_cast<int>(state.range(0)));
  char puffer[SzamIrasHossz];
  for (auto _ : state) {
    for (float x : v) {
      char *p = Iro(puffer, x, 3);
      benchmark::DoNotOptimize(p);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * v.size()));
}

void BM_SzamIr(benchmark::State &state) { Szamiras<SzamIr>(state); }
BENCHMARK(BM_SzamIr)->ArgName("fajta")->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// The same numbers by the general path alone, as SzamIr wrote them all
// before it had a straight path: what that path saves, in one run.
void BM_SzamIrAltalanos(benchmark::State &state) {
  Szamiras<SzamIrAltalanos>(state);
}
BENCHMARK(BM_SzamIrAltalanos)->ArgName("fajta")->Arg(0)->Arg(1)->Arg(2)->Arg(3);

} // namespace
