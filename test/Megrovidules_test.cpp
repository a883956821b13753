// The text-mode reader and a file that changes size while it is read: a
// file cut short is a read error with no fragment of the cut line, a file
// that grows is read to the end the reader meets.

#include "Futtatas.h"
#include "Szovegfajl.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The reader's first block: the first line read brings in this much.
constexpr std::size_t Blokk = std::size_t{1} << 18;

struct Sorok {
  std::string tartalom;
  std::vector<std::string> sorok;
  std::vector<std::size_t> vegek; // offset behind each line's LF
};

// Lines "sorN xxxxx" up to at least meret bytes.
Sorok SorokLegalabb(std::size_t meret, const std::string &elotag = "sor") {
  Sorok s;
  for (int i = 0; s.tartalom.size() < meret; ++i) {
    std::string sor = elotag + std::to_string(i) + " alma 1 korte 0.5";
    s.tartalom += sor + "\n";
    s.sorok.push_back(sor);
    s.vegek.push_back(s.tartalom.size());
  }
  return s;
}

// The lines that end within the first n bytes.
std::vector<std::string> Eddig(const Sorok &s, std::size_t n) {
  std::vector<std::string> v;
  for (std::size_t i = 0; i < s.sorok.size() && s.vegek[i] <= n; ++i)
    v.push_back(s.sorok[i]);
  return v;
}

// Reads the first line, truncates the file to uj_meret, and reads on to the
// end: every line delivered, and whether the reader reports a failure.
struct Eredmeny {
  std::vector<std::string> sorok;
  bool hibas = false;
};

Eredmeny CsonkitvaOlvas(const std::string &ut, std::size_t uj_meret) {
  Szovegfajl f;
  Eredmeny e;
  EXPECT_TRUE(f.Nyit(ut));
  std::string_view sor;
  if (f.Sor(sor))
    e.sorok.emplace_back(sor);
  std::filesystem::resize_file(ut, uj_meret);
  while (f.Sor(sor))
    e.sorok.emplace_back(sor);
  EXPECT_FALSE(f.Sor(sor)) << "a line after the end of the data";
  e.hibas = f.Hibas();
  return e;
}

struct CsonkitasEset {
  const char *nev;
  std::size_t uj_meret;
  // The bytes whose whole lines are delivered: what the reader holds from
  // before the cut, or what the file still holds.
  std::size_t kezbesitett;
};

void PrintTo(const CsonkitasEset &e, std::ostream *os) { *os << e.nev; }

class Megrovidules : public testing::TestWithParam<CsonkitasEset> {};

// Cut while it is read: the lines before the cut, then a failure; the
// line the cut went through is not delivered.
TEST_P(Megrovidules, OlvasasiHibaToredekNelkul) {
  const CsonkitasEset &e = GetParam();
  Sorok s = SorokLegalabb(3 * Blokk);
  IdeiglenesKonyvtar tmp;
  std::string ut = tmp.Fajl("f.txt", s.tartalom);
  Eredmeny r = CsonkitvaOlvas(ut, e.uj_meret);
  EXPECT_TRUE(r.hibas);
  EXPECT_EQ(r.sorok, Eddig(s, e.kezbesitett));
}

// The first block is read before the cut, so its lines are delivered
// whatever the cut leaves; lines beyond it only as far as the file holds
// them.
const CsonkitasEset CsonkitasEsetek[] = {
    {"ToNothing", 0, Blokk},
    {"InsideTheBlockAlreadyRead", 1000, Blokk},
    {"InsideALineBeyondTheBlock", Blokk + 5000, Blokk + 5000},
    {"InsideALineFarBeyond", 2 * Blokk + 777, 2 * Blokk + 777},
};

INSTANTIATE_TEST_SUITE_P(Szovegfajl, Megrovidules,
                         testing::ValuesIn(CsonkitasEsetek),
                         [](const auto &i) { return i.param.nev; });

// A cut that falls exactly at a line end beyond the block still fails:
// lines are lost behind it, though none is cut. So does a cut of the last
// LF alone: the last line looks whole, but it is what is left of a cut.
TEST(Megrovidules, SorvegenIsHiba) {
  Sorok s = SorokLegalabb(3 * Blokk);
  std::size_t sorvegen = 0;
  for (std::size_t v : s.vegek)
    if (v > Blokk + 5000) {
      sorvegen = v;
      break;
    }
  for (std::size_t hol : {sorvegen, s.tartalom.size() - 1}) {
    SCOPED_TRACE(hol);
    IdeiglenesKonyvtar tmp;
    Eredmeny r = CsonkitvaOlvas(tmp.Fajl("f.txt", s.tartalom), hol);
    EXPECT_TRUE(r.hibas);
    EXPECT_EQ(r.sorok, Eddig(s, hol));
  }
}

// A file that has grown past its size at the opening and then shrinks below
// what was read of it fails too: its end comes before the bytes read.
TEST(Megrovidules, NovekedesUtanRovidebb) {
  Sorok s = SorokLegalabb(Blokk / 2);
  Sorok hozza = SorokLegalabb(4 * Blokk, "uj");
  IdeiglenesKonyvtar tmp;
  std::string ut = tmp.Fajl("f.txt", s.tartalom);
  Szovegfajl f;
  ASSERT_TRUE(f.Nyit(ut));
  std::string_view sor;
  ASSERT_TRUE(f.Sor(sor)); // reads the whole small file
  {
    std::ofstream ki(ut, std::ios::binary | std::ios::app);
    ki << hozza.tartalom;
  }
  // Read into the grown part, beyond the size at the opening.
  std::size_t db = 1;
  while (db < s.sorok.size() + 10 && f.Sor(sor))
    ++db;
  ASSERT_EQ(db, s.sorok.size() + 10);
  std::filesystem::resize_file(ut, s.tartalom.size() + 100);
  while (f.Sor(sor))
    ++db;
  EXPECT_TRUE(f.Hibas());
}

// A file that grows while it is read is read to the end the reader meets,
// with no failure.
TEST(Megrovidules, NovekvoFajlVegigOlvasva) {
  Sorok s = SorokLegalabb(Blokk / 2);
  Sorok hozza = SorokLegalabb(Blokk, "uj");
  IdeiglenesKonyvtar tmp;
  std::string ut = tmp.Fajl("f.txt", s.tartalom);
  Szovegfajl f;
  ASSERT_TRUE(f.Nyit(ut));
  std::vector<std::string> sorok;
  std::string_view sor;
  ASSERT_TRUE(f.Sor(sor));
  sorok.emplace_back(sor);
  {
    std::ofstream ki(ut, std::ios::binary | std::ios::app);
    ki << hozza.tartalom;
  }
  while (f.Sor(sor))
    sorok.emplace_back(sor);
  EXPECT_FALSE(f.Hibas());
  std::vector<std::string> elvart = s.sorok;
  elvart.insert(elvart.end(), hozza.sorok.begin(), hozza.sorok.end());
  EXPECT_EQ(sorok, elvart);
}

// A file cut only after its end was met has given all its lines.
TEST(Megrovidules, AVegeUtanNemHiba) {
  Sorok s = SorokLegalabb(Blokk / 2);
  IdeiglenesKonyvtar tmp;
  std::string ut = tmp.Fajl("f.txt", s.tartalom);
  Szovegfajl f;
  ASSERT_TRUE(f.Nyit(ut));
  std::vector<std::string> sorok;
  std::string_view sor;
  while (f.Sor(sor))
    sorok.emplace_back(sor);
  std::filesystem::resize_file(ut, 10);
  EXPECT_FALSE(f.Sor(sor));
  EXPECT_FALSE(f.Hibas());
  EXPECT_EQ(sorok, s.sorok);
}

} // namespace
