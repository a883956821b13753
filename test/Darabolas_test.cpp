// The report made in pieces on several threads against the report read from
// front to back: byte for byte the same, wherever the pieces are cut.

#include "Darabolas.h"
#include "Felsorolo.h"
#include "Futtatas.h"
#include "Infile.h"
#include "Jelentesek.h"
#include "Kimenet.h"
#include "Rendszer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#ifndef _WIN32
#include "Folyamat.h"

#include <sys/wait.h>
#endif
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The report of the file at ut as one front-to-back reading makes it.
std::string EgybenJelentes(const std::string &ut) {
  Kimenet ki;
  Felsorolo t(ut);
  EgybenJelentes(t, ki);
  return std::string(ki.Tartalom());
}

// The report of the same file made in pieces of darab_meret bytes.
std::string DarabosanJelentes(const std::string &ut, long long darab_meret,
                              unsigned szalak) {
  Kimenet ki;
  int fd = FajlMegnyitas(ut);
  EXPECT_GE(fd, 0) << ut;
  long long meret = FajlMeret(fd);
  DarabosJelentes(fd, meret, darab_meret, szalak, ki);
  Lezaras(fd);
  return std::string(ki.Tartalom());
}

// Piece sizes from one byte, so that every cut position is hit, to a few
// KiB, with one to three threads.
struct Vagas {
  long long darab_meret;
  unsigned szalak;
};
const Vagas Vagasok[] = {{1, 2},  {2, 3},  {3, 1},   {5, 2},   {7, 3},
                         {16, 2}, {61, 2}, {512, 3}, {4096, 2}};

// A hostile line: any of the shapes a sales file can hold, right or wrong.
std::string VeletlenSor(std::mt19937_64 &g) {
  auto Szam = [&](unsigned n) { return static_cast<unsigned>(g() % n); };
  static const char *const Mennyisegek[] = {"1",        "2.5",
                                            "-3",       "1e3",
                                            "1,5",      "2kg",
                                            ".5",       "1.5E",
                                            "-",        "1e39",
                                            "-1e39",    "1e-50",
                                            "0",        "x",
                                            "3.25e1",   "1e+38",
                                            "123456.7", "0.1",
                                            "1e100",    "+.",
                                            "7e-46",    "99999999999999999999"};
  static const char *const Elvalasztok[] = {" ",  "\t", "  ",  "\r",
                                            "\v", "\f", " \t "};
  std::string sor;
  if (Szam(6) == 0)
    sor += Elvalasztok[Szam(7)];
  // The name: usual, with bytes above 127 or NUL, or far longer than a
  // piece.
  switch (Szam(8)) {
  case 0:
    sor += "B\xe9la\xff"s;
    break;
  case 1:
    sor += "N\0v"s;
    break;
  case 2:
    sor += std::string(1 + Szam(1500), static_cast<char>('a' + Szam(26)));
    break;
  default:
    sor += "Vevo";
    sor += std::to_string(Szam(100));
  }
  unsigned parok = Szam(7);
  for (unsigned i = 0; i < parok; ++i) {
    sor += Elvalasztok[Szam(7)];
    sor += Szam(10) == 0 ? std::string(Szam(600), 't') : "termek";
    sor += Elvalasztok[Szam(7)];
    sor += Mennyisegek[Szam(std::size(Mennyisegek))];
  }
  if (Szam(10) == 0)
    sor += Elvalasztok[Szam(7)];
  return sor;
}

// A file of hostile lines with LF, CR LF or no line end at the end, and,
// at random points, what ends the data: an empty line, a blank one, a lone
// CR LF or a Ctrl-Z in the middle of a line.
std::string VeletlenFajl(std::mt19937_64 &g) {
  auto Szam = [&](unsigned n) { return static_cast<unsigned>(g() % n); };
  std::string f;
  unsigned sorok = Szam(30);
  for (unsigned i = 0; i < sorok; ++i) {
    switch (Szam(60)) {
    case 0:
      f += "\n";
      continue;
    case 1:
      f += " \t \n";
      continue;
    case 2:
      f += "\r\n";
      continue;
    case 3:
      f += "Zoli a 1\x1a"
           "b 2\n";
      continue;
    default:
      break;
    }
    f += VeletlenSor(g);
    if (i + 1 < sorok || Szam(2) == 0)
      f += Szam(3) == 0 ? "\r\n" : "\n";
  }
  return f;
}

TEST(DarabosJelentes, SameAsTheWholeFileOnEveryFixture) {
  int fajlok = 0;
  for (const auto &bejegyzes :
       std::filesystem::directory_iterator(NAPI_JELENTES_FIXTURES)) {
    const std::string ut = bejegyzes.path().string();
    const std::string elvart = EgybenJelentes(ut);
    for (const Vagas &v : Vagasok)
      EXPECT_EQ(DarabosanJelentes(ut, v.darab_meret, v.szalak), elvart)
          << ut << ", pieces of " << v.darab_meret << " bytes";
    ++fajlok;
  }
  EXPECT_GT(fajlok, 5);
}

// The property over seeded random files of hostile lines: cut into pieces
// of a few bytes, of tens to hundreds of bytes and of a few KiB, read by one
// to three threads, each gives the same report. Pieces shorter than a line
// are hit all the time. The count of comparisons is recorded.
TEST(DarabosJelentes, SameAsTheWholeFileOnRandomHostileFiles) {
  std::mt19937_64 g(20261215);
  IdeiglenesKonyvtar tmp;
  int esetek = 0;
  for (int i = 0; i < 400 && !HasFailure(); ++i) {
    const std::string tartalom = VeletlenFajl(g);
    const std::string ut = tmp.Fajl(std::to_string(i), tartalom);
    const std::string elvart = EgybenJelentes(ut);
    const long long darabok[] = {1 + static_cast<long long>(g() % 8),
                                 9 + static_cast<long long>(g() % 300),
                                 300 + static_cast<long long>(g() % 5000)};
    for (long long darab : darabok) {
      unsigned szalak = 1 + static_cast<unsigned>(g() % 3);
      EXPECT_EQ(DarabosanJelentes(ut, darab, szalak), elvart)
          << "file " << i << ", pieces of " << darab << " bytes, " << szalak
          << " threads";
      ++esetek;
    }
  }
  RecordProperty("comparisons", esetek);
  std::printf("%d piece-wise reports compared\n", esetek);
}

// A file much longer than the pieces in flight: the slots are reused many
// times over and the lines come out in file order.
TEST(DarabosJelentes, ManyPiecesComeOutInOrder) {
  IdeiglenesKonyvtar tmp;
  std::string tartalom;
  for (int i = 0; i < 20000; ++i) {
    tartalom += 'V';
    tartalom += std::to_string(i);
    tartalom += " a ";
    tartalom += std::to_string(i % 7);
    tartalom += ".25 b 1e-3\n";
  }
  const std::string ut = tmp.Fajl("f", tartalom);
  const std::string elvart = EgybenJelentes(ut);
  EXPECT_EQ(DarabosanJelentes(ut, 100, 3), elvart);
  EXPECT_EQ(DarabosanJelentes(ut, 4096, 2), elvart);
}

// --- Scarce memory: the rule
// ----------------------------------------------------------

constexpr long long KiB = 1LL << 10;
constexpr long long MiB = 1LL << 20;
constexpr long long GiB = 1LL << 30;

struct CimterEset {
  const char *nev;
  long long korlat;   // -1: no limit
  long long hasznalt; // -1: not known
  long long meret;
  unsigned szalak;
  bool darabokban;
};

void PrintTo(const CimterEset &e, std::ostream *os) { *os << e.nev; }

// The limits are far from where the answer turns, so that the rows hold for
// any sensible bound: a worker's own heap of malloc is 64 MiB of address
// space (128 while it is made), and one thread may need many times the
// file's size for a line of the whole file.
const CimterEset CimterEsetek[] = {
    {"NoLimit", -1, -1, 4 * MiB, 2, true},
    {"NoLimitHugeFileSixteenCpus", -1, 8 * MiB, 1LL << 40, 16, true},
    {"InUseNotKnown", 16 * GiB, -1, 8 * MiB, 2, false},
    {"LimitBelowWhatIsInUse", 8 * MiB, 16 * MiB, 8 * MiB, 2, false},
    // ulimit -v 8104 (KiB): one thread completes on a 10 MiB file with
    // lines of 150 KB, and every CPU did not.
    {"TenMiBFileUnder8MiB", 8104 * KiB, 6 * MiB, 10 * MiB, 2, false},
    // ulimit -v 35790: a 12 MiB file with lines of 1 to 3 MB.
    {"TwelveMiBFileUnder35MiB", 35790 * KiB, 6 * MiB, 12 * MiB, 2, false},
    // Under 30 MB no worker gets a heap of its own: every allocation of a
    // worker would be mapped and unmapped on its own, 20 times slower.
    {"TwentyMiBFileUnder30MB", 30000 * KiB, 6 * MiB, 20 * MiB, 2, false},
    // Room for one thread, not for a heap a worker beside it.
    {"RoomForOneThreadAlone", 256 * MiB, 8 * MiB, 8 * MiB, 2, false},
    {"AmpleRoomTwoCpus", 1 * GiB, 8 * MiB, 8 * MiB, 2, true},
    {"AmpleRoomSixteenCpus", 4 * GiB, 8 * MiB, 8 * MiB, 16, true},
    {"SameLimitTooManyCpus", 1 * GiB, 8 * MiB, 8 * MiB, 16, false},
    // One line may be the whole file: a gibibyte cannot hold one thread's
    // reading of a 512 MiB file, however it goes.
    {"BigFileUnderAGibibyte", 1 * GiB, 8 * MiB, 512 * MiB, 2, false},
    {"BigFileUnderAHugeLimit", 1LL << 50, 8 * MiB, 512 * MiB, 2, true},
    {"FileBeyondAnyLimit", 1LL << 62, 8 * MiB, (1LL << 62) - 1, 2, false},
};

class DarabokbanOlvashatoTabla : public testing::TestWithParam<CimterEset> {};

TEST_P(DarabokbanOlvashatoTabla, PiecesOnlyWhereTheLimitLeavesRoom) {
  const CimterEset &e = GetParam();
  EXPECT_EQ(DarabokbanOlvashato(e.korlat, e.hasznalt, e.meret, e.szalak),
            e.darabokban);
}

INSTANTIATE_TEST_SUITE_P(Szukos, DarabokbanOlvashatoTabla,
                         testing::ValuesIn(CimterEsetek),
                         [](const auto &i) { return i.param.nev; });

// The rule's needs against what the program takes for them, in this
// process, so that they hold under the sanitizers and on every processor
// too. A piece of the lines that give the most report a byte: its report
// lines and totals stay within VevoSorokBajtonkent and OsszegekBajtonkent a
// byte of the piece.
struct IgenyEset {
  const char *nev;
  std::string sor;
};

void PrintTo(const IgenyEset &e, std::ostream *os) { *os << e.nev; }

class DarabIgeny : public testing::TestWithParam<IgenyEset> {};

TEST_P(DarabIgeny, ReportAndTotalsWithinTheirBoundsAByte) {
  const IgenyEset &e = GetParam();
  std::string tartalom;
  while (tartalom.size() < (64u << 10))
    tartalom += e.sor;
  IdeiglenesKonyvtar tmp;
  Felsorolo t(tmp.Fajl("f.txt", tartalom));
  Kimenet ki;
  std::vector<float> osszegek;
  Jelentes j(ki, osszegek);
  for (t.First(); !t.End(); t.Next())
    j.Vevo(t.Current());
  const long long bajtok = static_cast<long long>(tartalom.size());
  ASSERT_FALSE(osszegek.empty());
  EXPECT_LE(static_cast<long long>(ki.Tartalom().size()),
            VevoSorokBajtonkent * bajtok);
  EXPECT_LE(static_cast<long long>(osszegek.size() * sizeof(float)),
            OsszegekBajtonkent * bajtok);
}

const IgenyEset IgenyEsetek[] = {
    {"OneByteNames", "a\n"},
    {"OneByteNamesCrLf", "a\r\n"},
    {"NulNames", std::string("\0\n", 2)},
    {"TwoByteNames", "ab\n"},
    {"LongestTotal", "a p -1.23457e+38\n"},
    {"SmallestTotal", "a p -1e-45\n"},
    {"LongNames", "abcdefghijklmnop\n"},
};

INSTANTIATE_TEST_SUITE_P(Tabla, DarabIgeny, testing::ValuesIn(IgenyEsetek),
                         [](const auto &i) { return i.param.nev; });

// A line of many of the shortest products: its lists, sized once for the
// whole line, take at most ListakBajtonkent a byte of it.
TEST(DarabIgeny, ListsOfALongLineWithinTheirBoundAByte) {
  IdeiglenesKonyvtar tmp;
  for (std::size_t termekek : {2000u, 100000u}) {
    std::string sor = "a";
    for (std::size_t i = 0; i < termekek; ++i)
      sor += " p 1";
    sor += "\n";
    Infile f;
    f.Nyit(tmp.Fajl("f.txt", sor));
    Statusz sx;
    Vasarlo dx;
    f.Read(sx, dx);
    ASSERT_EQ(sx, norm);
    ASSERT_EQ(dx.Termekek.size(), termekek);
    const long long listak = static_cast<long long>(
        dx.Termekek.capacity() * sizeof(dx.Termekek[0]) +
        dx.Mennyisegek.capacity() * sizeof(dx.Mennyisegek[0]));
    EXPECT_LE(listak, ListakBajtonkent * static_cast<long long>(sor.size()))
        << termekek << " products";
  }
}

// What the system tells: the address space in use grows by a block that is
// mapped (untouched, so that it costs no memory), and a limit set in a
// child process is the one read there. On Windows there is no such limit.
TEST(CimterHelyzet, AFolyamatotIrjaLe) {
#ifdef _WIN32
  const Cimter c = CimterHelyzet();
  EXPECT_EQ(c.korlat, -1);
  EXPECT_EQ(c.hasznalt, -1);
#else
  if (Emulatorban)
    GTEST_SKIP() << "under qemu-user the process is the emulator: its address "
                    "space (reserved whole at the start for a 32-bit guest) "
                    "is not the program's, and a limit set on it is kept "
                    "from the system";
  const Cimter elotte = CimterHelyzet();
  const std::size_t Meret = std::size_t{64} << 20;
  // Through a volatile pointer: a block never used might not be allocated.
  void *volatile nagy = std::malloc(Meret);
  ASSERT_NE(nagy, nullptr);
  const Cimter utana = CimterHelyzet();
#ifdef __linux__
  ASSERT_GT(elotte.hasznalt, 0);
  EXPECT_GE(utana.hasznalt - elotte.hasznalt, static_cast<long long>(Meret));
#endif
  std::free(nagy);
  GyermekBeallitas gy;
  gy.memoria_korlat = 1ULL << 40;
  const int st = GyermekbenFuttat(
      gy, [] { return CimterHelyzet().korlat == (1LL << 40) ? 0 : 1; });
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
      << "the limit read in the child is not the one it set";
#endif
}
} // namespace
