// Text-mode reading of a file: what lines a file of given bytes yields.

#include "Futtatas.h"
#include "Rendszer.h"
#include "Szovegfajl.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using namespace std::string_literals;

// The reader's first block; the cases around it are where a line, a CR LF
// pair or a Ctrl-Z meets the edge of what one read brought in. A line
// longer than the buffer doubles it, and the next read fills the new half:
// the later edges lie at 2, 4, 8... blocks.
constexpr std::size_t Blokk = Szovegfajl::KezdoKapacitas;

// Every line the file yields, and checks that the end stays the end.
std::vector<std::string> Sorok(const std::string &ut) {
  Szovegfajl f;
  EXPECT_TRUE(f.Nyit(ut)) << ut;
  std::vector<std::string> sorok;
  std::string_view sor;
  while (f.Sor(sor))
    sorok.emplace_back(sor);
  EXPECT_FALSE(f.Sor(sor)) << "a line after the end of the data";
  EXPECT_FALSE(f.Hibas());
  return sorok;
}

std::vector<std::string> TartalomSorai(const std::string &tartalom) {
  IdeiglenesKonyvtar tmp;
  return Sorok(tmp.Fajl("f.txt", tartalom));
}

struct SorEset {
  const char *nev;
  std::string tartalom;
  std::vector<std::string> sorok;
};

void PrintTo(const SorEset &e, std::ostream *os) { *os << e.nev; }

class SzovegfajlSorok : public testing::TestWithParam<SorEset> {};

TEST_P(SzovegfajlSorok, DeliversTheLinesOfTheFile) {
  const SorEset &e = GetParam();
  std::vector<std::string> sorok = TartalomSorai(e.tartalom);
  ASSERT_EQ(sorok.size(), e.sorok.size());
  for (std::size_t i = 0; i < sorok.size(); ++i)
    EXPECT_EQ(sorok[i], e.sorok[i]) << "line " << i;
}

const SorEset SorEsetek[] = {
    {"Lf", "Anna x 1\nBela y 2\n", {"Anna x 1", "Bela y 2"}},
    {"CrLf", "Anna x 1\r\nBela y 2\r\n", {"Anna x 1", "Bela y 2"}},
    {"MixedLineEnds", "a\nb\r\nc\n", {"a", "b", "c"}},
    {"EmptyLinesAreLines", "\n\r\n\n", {"", "", ""}},
    {"LoneCrStaysInTheLine", "a\rb\n\rc\r\n", {"a\rb", "\rc"}},
    {"OnlyTheLastCrBeforeLfGoes", "a\r\r\n", {"a\r"}},
    {"CrAtEndOfFileStays", "a\nb\r", {"a", "b\r"}},
    {"LastLineWithoutLf", "a\nb", {"a", "b"}},
    {"EmptyFile", "", {}},
    {"CtrlZEndsTheData",
     "a\nb\x1a"
     "c\nd\n",
     {"a", "b"}},
    {"CtrlZAtStart",
     "\x1a"
     "a\n",
     {}},
    {"CtrlZAfterLf",
     "a\n\x1a"
     "b\n",
     {"a"}},
    {"CtrlZBetweenCrAndLf", "a\r\x1a\nb\n", {"a\r"}},
    {"NulAndHighBytesPassThrough", "B\0la\xe9\xff\n"s, {"B\0la\xe9\xff"s}},
};

INSTANTIATE_TEST_SUITE_P(Tabla, SzovegfajlSorok, testing::ValuesIn(SorEsetek),
                         [](const auto &i) { return i.param.nev; });

// Lines at and across the edge of the first block: the CR of a CR LF pair as
// the block's last byte, the LF as the next block's first, a Ctrl-Z there,
// and lines many blocks long.
struct HatarEset {
  const char *nev;
  std::string elotte; // lines in front of the long one
  std::size_t hossz;  // length of the long line
  std::string utana;  // what ends the long line and follows it
  std::vector<std::string> sorok_utana;
};

void PrintTo(const HatarEset &e, std::ostream *os) { *os << e.nev; }

class SzovegfajlBlokkhatar : public testing::TestWithParam<HatarEset> {};

TEST_P(SzovegfajlBlokkhatar, DeliversLinesWhole) {
  const HatarEset &e = GetParam();
  std::string hosszu(e.hossz, 'a');
  for (std::size_t i = 0; i < hosszu.size(); i += 997)
    hosszu[i] = static_cast<char>('b' + i % 20); // a shifted copy shows
  std::vector<std::string> sorok = TartalomSorai(e.elotte + hosszu + e.utana);
  std::size_t elotte = e.elotte.empty() ? 0 : 1;
  ASSERT_EQ(sorok.size(), elotte + 1 + e.sorok_utana.size());
  if (elotte) {
    EXPECT_EQ(sorok[0], e.elotte.substr(0, e.elotte.find('\n')));
  }
  EXPECT_TRUE(sorok[elotte] == hosszu)
      << "long line of " << sorok[elotte].size() << " bytes, expected "
      << hosszu.size();
  for (std::size_t i = 0; i < e.sorok_utana.size(); ++i)
    EXPECT_EQ(sorok[elotte + 1 + i], e.sorok_utana[i]);
}

const HatarEset HatarEsetek[] = {
    {"CrLastByteOfBlock", "", Blokk - 1, "\r\nb\r\n", {"b"}},
    {"CrLfBothInFirstBlock", "", Blokk - 2, "\r\nb\r\n", {"b"}},
    {"CrFirstByteOfNextBlock", "", Blokk, "\r\nb\r\n", {"b"}},
    {"CrLastByteAfterShortLine", "xy\n", Blokk - 4, "\r\nb\n", {"b"}},
    {"CrLastByteAfterGrowth", "", 2 * Blokk - 1, "\r\nb", {"b"}},
    {"LfFirstByteOfNextBlock", "", Blokk, "\nb\n", {"b"}},
    {"CtrlZFirstByteOfNextBlock",
     "",
     Blokk,
     "\x1a"
     "b\n",
     {}},
    {"CtrlZInThirdBlock",
     "xy\n",
     2 * Blokk + 5,
     "\x1a"
     "b\n",
     {}},
    {"LineOfManyBlocks", "xy\n", 5 * Blokk + 3, "\nb\nc", {"b", "c"}},
    {"LastLineOfManyBlocksWithoutLf", "", 3 * Blokk + 1, "", {}},
};

INSTANTIATE_TEST_SUITE_P(Tabla, SzovegfajlBlokkhatar,
                         testing::ValuesIn(HatarEsetek),
                         [](const auto &i) { return i.param.nev; });

// At the first edge and at the edges after the buffer grew once, twice and
// three times: a CR LF pair split across it, a Ctrl-Z opening the next read
// inside a line, and one opening it right behind a line end.
std::vector<HatarEset> MindenHatar() {
  std::vector<HatarEset> esetek;
  for (std::size_t k : {1, 2, 4, 8}) {
    const std::size_t hatar = k * Blokk;
    esetek.push_back({"", "", hatar - 1, "\r\nb\r\n", {"b"}});
    esetek.push_back({"",
                      "",
                      hatar,
                      "\x1a"
                      "5 c 7\nb\n",
                      {}});
    esetek.push_back({"",
                      "",
                      hatar - 1,
                      "\n\x1a"
                      "b\n",
                      {}});
  }
  return esetek;
}

const char *const HatarNevek[] = {"CrLfAcross", "CtrlZInsideALine",
                                  "CtrlZBehindALine"};

INSTANTIATE_TEST_SUITE_P(MindenHatar, SzovegfajlBlokkhatar,
                         testing::ValuesIn(MindenHatar()), [](const auto &i) {
                           return std::string(HatarNevek[i.index % 3]) +
                                  "AtBlock" +
                                  std::to_string(std::size_t{1}
                                                 << (i.index / 3));
                         });

TEST(SzovegfajlBlokkhatar, LoneCrAtBlockEdgeStaysInTheLine) {
  std::string hosszu(Blokk - 1, 'a');
  std::vector<std::string> sorok = TartalomSorai(hosszu + "\rc\nb\n");
  ASSERT_EQ(sorok.size(), 2u);
  EXPECT_TRUE(sorok[0] == hosszu + "\rc");
  EXPECT_EQ(sorok[1], "b");
}

TEST(SzovegfajlNyit, RefusesWhatNamesNoReadableFile) {
  IdeiglenesKonyvtar tmp;
  tmp.Fajl("ab", "Anna x 1\n");
  std::filesystem::create_directory(tmp.Utvonal() + "/konyvtar");
  const std::string nevek[] = {
      tmp.Utvonal() + "/nincs.txt",
      tmp.Utvonal() + "/konyvtar",
      tmp.Utvonal(),
      tmp.Utvonal() + "/ab\0cd"s, // "ab" exists; the NUL must not cut the name
      tmp.Utvonal() + "/ab\0"s,
      "",
  };
  for (const std::string &nev : nevek) {
    Szovegfajl f;
    EXPECT_FALSE(f.Nyit(nev)) << nev;
  }
}

TEST(SzovegfajlNyit, OpensAndReadsAgainAfterARefusal) {
  IdeiglenesKonyvtar tmp;
  std::string ut = tmp.Fajl("ab", "Anna x 1\n");
  Szovegfajl f;
  EXPECT_FALSE(f.Nyit(tmp.Utvonal()));
  ASSERT_TRUE(f.Nyit(ut));
  std::string_view sor;
  ASSERT_TRUE(f.Sor(sor));
  EXPECT_EQ(sor, "Anna x 1");
  EXPECT_FALSE(f.Sor(sor));
}

TEST(SzovegfajlZar, NoLineAfterClosing) {
  IdeiglenesKonyvtar tmp;
  Szovegfajl f;
  ASSERT_TRUE(f.Nyit(tmp.Fajl("f", "a\nb\n")));
  std::string_view sor;
  ASSERT_TRUE(f.Sor(sor));
  f.Zar();
  EXPECT_FALSE(f.Sor(sor));
}

// A stretch of an open file: which lines it delivers, where it stops and
// whether it stopped at a limit (the data go on) or at the end of the data.
struct ReszEset {
  const char *nev;
  std::string tartalom;
  long long kezdet, sor_hatar, bajt_hatar;
  std::vector<std::string> sorok;
  bool hatarnal; // stopped at a limit
  long long hol; // where it stopped
};

void PrintTo(const ReszEset &e, std::ostream *os) { *os << e.nev; }

class SzovegfajlResz : public testing::TestWithParam<ReszEset> {};

TEST_P(SzovegfajlResz, DeliversTheLinesOfItsStretch) {
  const ReszEset &e = GetParam();
  IdeiglenesKonyvtar tmp;
  const std::string ut = tmp.Fajl("f.txt", e.tartalom);
  const int fd = FajlMegnyitas(ut);
  ASSERT_GE(fd, 0);
  std::vector<std::string> sorok;
  bool hatarnal;
  long long hol;
  {
    Szovegfajl f;
    f.NyitResz(fd, {.kezdet = e.kezdet,
                    .sor_hatar = e.sor_hatar,
                    .bajt_hatar = e.bajt_hatar,
                    .fajl_meret = static_cast<long long>(e.tartalom.size())});
    std::string_view sor;
    while (f.Sor(sor))
      sorok.emplace_back(sor);
    EXPECT_FALSE(f.Sor(sor)) << "a line after the stretch";
    EXPECT_FALSE(f.Hibas());
    hatarnal = f.Hatarnal();
    hol = f.Hol();
  }
  EXPECT_EQ(sorok, e.sorok);
  EXPECT_EQ(hatarnal, e.hatarnal);
  if (e.hatarnal) {
    EXPECT_EQ(hol, e.hol);
  }
  // The descriptor is its owner's: the stretch leaves it open.
  char c;
  EXPECT_EQ(PozicionaltOlvasas(fd, &c, 1, 0), e.tartalom.empty() ? 0 : 1);
  Lezaras(fd);
}

constexpr long long Vegtelen = Szovegfajl::Korlatlan;
// "a 1\n" is bytes 0-3, "bb 2\n" 4-8, "ccc 3" 9-13.
const std::string Harom = "a 1\nbb 2\nccc 3";

const ReszEset ReszEsetek[] = {
    {"Whole", Harom, 0, Vegtelen, Vegtelen, {"a 1", "bb 2", "ccc 3"}, false, 0},
    {"FromALineStart",
     Harom,
     4,
     Vegtelen,
     Vegtelen,
     {"bb 2", "ccc 3"},
     false,
     0},
    // A line that begins before kezdet is the stretch before's, all of it.
    {"FromInsideALine", Harom, 5, Vegtelen, Vegtelen, {"ccc 3"}, false, 0},
    {"FromTheLastByteOfALine",
     Harom,
     8,
     Vegtelen,
     Vegtelen,
     {"ccc 3"},
     false,
     0},
    // Lines that begin before sor_hatar are read whole, beyond it too.
    {"LineLimitInsideALine", Harom, 0, 6, Vegtelen, {"a 1", "bb 2"}, true, 9},
    {"LineLimitAtALineStart", Harom, 0, 4, Vegtelen, {"a 1"}, true, 4},
    // A line open at bajt_hatar is left for whoever reads on.
    {"ByteLimitInsideALine", Harom, 0, 6, 6, {"a 1"}, true, 4},
    {"ByteLimitBehindAnLf", Harom, 0, 9, 9, {"a 1", "bb 2"}, true, 9},
    {"ByteLimitAtTheEnd", Harom, 0, 14, 14, {"a 1", "bb 2"}, true, 9},
    {"NoLineOfItsOwn", Harom, 5, 8, 8, {}, true, 8},
    // A CR LF pair across the byte limit: the line is not known to be over.
    {"CrLfAcrossTheByteLimit", "a 1\r\nb 2\n", 0, 4, 4, {}, true, 0},
    // A last line ended by the end of the file has no line behind it, even
    // where the line limit lies behind it: the data have ended.
    {"LastLineEndsTheDataAtTheLineLimit",
     Harom,
     0,
     14,
     Vegtelen,
     {"a 1", "bb 2", "ccc 3"},
     false,
     0},
    {"CtrlZEndsTheData",
     "a 1\nb\x1a 2\nc 3\n",
     0,
     12,
     12,
     {"a 1", "b"},
     false,
     0},
    {"CtrlZInTheLinePassedOver",
     "a\x1a 1\nb 2\n",
     1,
     Vegtelen,
     Vegtelen,
     {},
     false,
     0},
    {"Empty", "", 0, Vegtelen, Vegtelen, {}, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Tabla, SzovegfajlResz, testing::ValuesIn(ReszEsetek),
                         [](const auto &i) { return i.param.nev; });

// A file that grows while a stretch is read: the stretch reads on to the
// end it meets, and the line left open by the old end goes on.
TEST(SzovegfajlResz, ReadsWhatWasAppendedBeyondTheSizeAtTheOpening) {
  IdeiglenesKonyvtar tmp;
  const std::string ut = tmp.Fajl("f.txt", "a 1\nb 2");
  const int fd = FajlMegnyitas(ut);
  ASSERT_GE(fd, 0);
  {
    std::FILE *h = std::fopen(ut.c_str(), "ab");
    ASSERT_NE(h, nullptr);
    std::fputs(" 3\nc 4\n", h);
    std::fclose(h);
  }
  Szovegfajl f;
  f.NyitResz(fd, {.kezdet = 4,
                  .sor_hatar = Vegtelen,
                  .bajt_hatar = Vegtelen,
                  .fajl_meret = 7});
  std::string_view sor;
  ASSERT_TRUE(f.Sor(sor));
  EXPECT_EQ(sor, "b 2 3");
  ASSERT_TRUE(f.Sor(sor));
  EXPECT_EQ(sor, "c 4");
  EXPECT_FALSE(f.Sor(sor));
  EXPECT_FALSE(f.Hibas());
  f.Zar();
  Lezaras(fd);
}

// Offsets past 4 GiB, in a sparse file of over 5 GiB: an offset cut to 32
// bits anywhere on the way (the type of a system call's offset, a cast)
// reads the hole at its low bits, 1 GiB in, and finds no line there. Lines
// from the far offset on, by a positioned read and by a stretch.
// A named file read on as a stretch of itself keeps its descriptor: the
// stretch's lines are read from it, and it is still open for the next.
TEST(SzovegfajlResz, ItsOwnFileStaysOpenForAStretchOfIt) {
  IdeiglenesKonyvtar tmp;
  const std::string ut = tmp.Fajl("f.txt", "a 1\nb 2\nc 3\n");
  Szovegfajl f;
  ASSERT_TRUE(f.Nyit(ut));
  const int fd = f.Leiro();
  for (long long kezdet : {4LL, 0LL}) {
    f.NyitResz(fd, {.kezdet = kezdet, .fajl_meret = 12});
    std::vector<std::string> sorok;
    std::string_view sor;
    while (f.Sor(sor))
      sorok.emplace_back(sor);
    EXPECT_FALSE(f.Hibas()) << "from " << kezdet;
    EXPECT_EQ(sorok.size(), kezdet == 0 ? 3u : 2u) << "from " << kezdet;
    EXPECT_EQ(f.Leiro(), fd);
  }
}

TEST(SzovegfajlResz, ReadsPastFourGiB) {
  constexpr long long Hol = (5LL << 30) + 3;
  // The LF in front ends the hole as a line of its own: the stretch begins
  // at a line's start.
  const std::string adat = "\nAnna alma 1\nBela korte 2\n";
  const long long meret = Hol - 1 + static_cast<long long>(adat.size());
  IdeiglenesKonyvtar tmp;
  const std::string ut = tmp.Fajl("ritka.txt", "");
  std::error_code hiba;
  std::filesystem::resize_file(ut, static_cast<std::uintmax_t>(Hol - 1), hiba);
  if (hiba)
    GTEST_SKIP() << "the file system here makes no sparse file of 5 GiB: "
                 << hiba.message();
  {
    std::fstream ki(ut, std::ios::binary | std::ios::in | std::ios::out);
    ki.seekp(Hol - 1);
    ki.write(adat.data(), static_cast<std::streamsize>(adat.size()));
    ASSERT_TRUE(ki) << "cannot write at " << Hol - 1;
  }
  ASSERT_EQ(std::filesystem::file_size(ut), static_cast<std::uintmax_t>(meret));

  const int fd = FajlMegnyitas(ut);
  ASSERT_GE(fd, 0) << "a file of over 5 GiB does not open";
  EXPECT_EQ(FajlMeret(fd), meret);
  char puffer[64] = {};
  EXPECT_EQ(PozicionaltOlvasas(fd, puffer, sizeof puffer, Hol),
            static_cast<long long>(adat.size() - 1));
  EXPECT_EQ(std::string_view(puffer, adat.size() - 1), adat.substr(1));
  {
    // The first line only: the stretch stops at the second, where the data
    // go on.
    Szovegfajl f;
    f.NyitResz(fd,
               {.kezdet = Hol,
                .sor_hatar = Hol + 1,
                .bajt_hatar = meret,
                .fajl_meret = meret},
               4096);
    std::string_view sor;
    ASSERT_TRUE(f.Sor(sor));
    EXPECT_EQ(sor, "Anna alma 1");
    EXPECT_FALSE(f.Sor(sor));
    EXPECT_FALSE(f.Hibas());
    EXPECT_TRUE(f.Hatarnal());
    EXPECT_EQ(f.Hol(), Hol + 12);
  }
  Lezaras(fd);
}

} // namespace
