// The whole program, run the way a user runs it: a file name typed at the
// prompt, the report on standard output, the message on standard error and
// the exit status compared byte for byte; the typed name at its limits, and
// files of hostile bytes, each of whose lines must come out well formed.

#include "Futtatas.h"
#include "TesztSeged.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include "CsovesFuttatas.h"

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

using namespace std::string_literals;
using Kornyezet = std::vector<std::pair<std::string, std::string>>;

const std::string Fixturak = NAPI_JELENTES_FIXTURES;

// A fixture's path typed at the prompt.
std::string Gepel(const std::string &fixture) {
  return Fixturak + "/" + fixture + "\n";
}

std::string Vasarlo(const std::string &nev, const std::string &suly) {
  return nev + " vasarolt mennyisege:" + suly + "kg\n";
}

const std::string Osszeg = "A bolt napi eladott mennyisege: ";

std::string Osszesen(const std::string &suly) { return Osszeg + suly + "kg\n"; }

const std::string HibasFajlnev = "Hibas fajlnev\n";

struct Fajl {
  std::string nev;
  std::string tartalom;
};

struct Eset {
  const char *nev;
  std::vector<Fajl> fajlok; // in the working directory of the run
  std::string gepelt;       // the whole of standard input
  std::string kimenet;      // standard output after the prompt
  std::string hiba = "";    // standard error
  int statusz = 0;          // exit status
  Kornyezet kornyezet = {}; // set for the run
  std::vector<std::string> konyvtarak = {}; // directories to make beside
};

void PrintTo(const Eset &e, std::ostream *os) { *os << e.nev; }

// Runs the program in a fresh working directory that holds the case's files.
// The runner removes PRINTF_EXPONENT_DIGITS and the locale's variables
// unless the case sets them, so that the environment the tests run in does
// not show.
Futas Lefuttat(const Eset &e, Kornyezet tobb = {}) {
  IdeiglenesKonyvtar tmp;
  for (const Fajl &f : e.fajlok)
    tmp.Fajl(f.nev, f.tartalom);
  for (const std::string &k : e.konyvtarak)
    std::filesystem::create_directory(tmp.Utvonal() + "/" + k);
  FuttatasiBeallitas b;
  b.konyvtar = tmp.Utvonal();
  b.kornyezet = e.kornyezet;
  b.kornyezet.insert(b.kornyezet.end(), tobb.begin(), tobb.end());
  return Futtat(e.gepelt, b);
}

void Ellenoriz(const Eset &e, const Futas &f) {
  EXPECT_EQ(f.jelzes, 0) << "ended by a signal";
  EXPECT_EQ(f.statusz, e.statusz);
  EXPECT_EQ(f.kimenet, Kiirva(Keres + e.kimenet));
  EXPECT_EQ(f.hibauzenet, Kiirva(e.hiba));
}

class Jelentes : public testing::TestWithParam<Eset> {};

TEST_P(Jelentes, OutputErrorAndStatus) {
  Ellenoriz(GetParam(), Lefuttat(GetParam()));
}

// Reports over files of different shapes; the sales file is a fixture or the
// file eladas.txt of the case.
const Eset Jelentesek[] = {
    {"AnnaBela",
     {},
     Gepel("anna_bela.txt"),
     "Anna vasarolt mennyisege:3.5kg\n"
     "Bela vasarolt mennyisege:3kg\n"
     "A bolt napi eladott mennyisege: 6.5kg\n"},
    {"EmptyLineEndsTheData",
     {{"eladas.txt",
       "Anna liszt 2 cukor 1.5\nBela rizs 3\n\nCecil alma 5\nDora tej 1\n"}},
     "eladas.txt\n",
     Vasarlo("Anna", "3.5") + Vasarlo("Bela", "3") + Osszesen("6.5")},
    // The line of blanks must not bring Anna back a second time.
    {"WhitespaceLineEndsTheData",
     {},
     Gepel("szokoz_sor.txt"),
     Vasarlo("Anna", "2") + Osszesen("2")},
    {"NameOnlyCustomer",
     {},
     Gepel("csak_nev.txt"),
     Vasarlo("Anna", "3") + Vasarlo("Cecil", "0") + Vasarlo("Bela", "3") +
         Osszesen("6")},
    {"NameOnTwoLinesPrintedTwice",
     {{"eladas.txt", "Anna liszt 2\nBela rizs 3\nAnna cukor 1.5\n"}},
     "eladas.txt\n",
     Vasarlo("Anna", "2") + Vasarlo("Bela", "3") + Vasarlo("Anna", "1.5") +
         Osszesen("6.5")},
    {"EmptyFile", {}, Gepel("ures.txt"), Osszesen("0")},
    {"EmptyFirstLine",
     {{"eladas.txt", "\nAnna liszt 2\n"}},
     "eladas.txt\n",
     Osszesen("0")},
    {"WhitespaceFirstLine",
     {{"eladas.txt", " \t\nAnna liszt 2\n"}},
     "eladas.txt\n",
     Osszesen("0")},
    {"CrLfFirstLine",
     {{"eladas.txt", "\r\nAnna liszt 2\n"}},
     "eladas.txt\n",
     Osszesen("0")},
    {"CtrlZFirst",
     {{"eladas.txt", "\x1a"
                     "Anna liszt 2\n"}},
     "eladas.txt\n",
     Osszesen("0")},
    {"CrLf",
     {},
     Gepel("crlf.txt"),
     Vasarlo("Anna", "2") + Vasarlo("Bela", "3") + Osszesen("5")},
    {"CtrlZEndsTheData",
     {{"eladas.txt", "Anna liszt 2\nBela rizs 3\x1a\nCecil alma 1\n"}},
     "eladas.txt\n",
     Vasarlo("Anna", "2") + Vasarlo("Bela", "3") + Osszesen("5")},
    {"LastLineWithoutLineEnd",
     {{"eladas.txt", "Anna liszt 2\nBela rizs 3"}},
     "eladas.txt\n",
     Vasarlo("Anna", "2") + Vasarlo("Bela", "3") + Osszesen("5")},
    {"ProductWithoutQuantity",
     {},
     Gepel("hianyzo_mennyiseg.txt"),
     Vasarlo("Bela", "3") + Vasarlo("Anna", "2") + Vasarlo("Cecil", "0") +
         Osszesen("5")},
    // 1,5 counts 1; sok counts 0 and ends the line; 1e39 counts the largest
    // float; 1e-50 counts 0 and the line reads on.
    {"MalformedQuantities",
     {},
     Gepel("hibas_mennyiseg.txt"),
     Vasarlo("Anna", "0") + Vasarlo("Bela", "1") + Vasarlo("Cecil", "5") +
         Vasarlo("Dora", "3.40282e+038") + Vasarlo("Elemer", "2") +
         Vasarlo("Ferenc", "-2.5") + Osszesen("3.40282e+038")},
    {"CustomerSumsInSinglePrecision",
     {},
     Gepel("osszeg.txt"),
     Vasarlo("A", "0") + Vasarlo("B", "1") + Vasarlo("C", "0") + Osszesen("1")},
    // In a wider sum the 1 would survive.
    {"ShopSumInSinglePrecision",
     {{"eladas.txt", "A x 1e8\nB x 1\nC x -1e8\n"}},
     "eladas.txt\n",
     Vasarlo("A", "1e+008") + Vasarlo("B", "1") + Vasarlo("C", "-1e+008") +
         Osszesen("0")},
    {"InfinitiesAndNaN",
     {{"eladas.txt", "A x 3e38 y 3e38\nB x -3e38 y -3e38\n"}},
     "eladas.txt\n",
     Vasarlo("A", "inf") + Vasarlo("B", "-inf") + Osszesen("nan")},
    {"NegativeZeroIsZero",
     {{"eladas.txt", "A x -0\n"}},
     "eladas.txt\n",
     Vasarlo("A", "0") + Osszesen("0")},
    {"SmallAndLargeNumbers",
     {{"eladas.txt", "A x 1000000\nB x 0.00001\nC x 999999.5\nD x 0.0001\n"}},
     "eladas.txt\n",
     Vasarlo("A", "1e+006") + Vasarlo("B", "1e-005") + Vasarlo("C", "1e+006") +
         Vasarlo("D", "0.0001") + Osszesen("2e+006")},
    {"BytesOfNamesPassThrough",
     {{"eladas.txt", "\xc1rp\xe1"
                     "d t\xe9j 1\nB\0la \xff 2\n"s}},
     "eladas.txt\n",
     Vasarlo("\xc1rp\xe1"
             "d",
             "1") +
         Vasarlo("B\0la"s, "2") + Osszesen("3")},
};

INSTANTIATE_TEST_SUITE_P(Fajlok, Jelentes, testing::ValuesIn(Jelentesek),
                         [](const auto &i) { return i.param.nev; });

// A case whose sales file eladas.txt holds these bytes.
Eset Eladas(const char *nev, std::string tartalom, std::string kimenet) {
  return {nev,
          {{"eladas.txt", std::move(tartalom)}},
          "eladas.txt\n",
          std::move(kimenet)};
}

// Where CR and byte 26 stand at the end of the data, and NUL bytes in the
// words of a line.
const Eset Bajtok[] = {
    Eladas("CrAtTheEndOfTheFile", "Anna a 1\r\nBela b 2\r",
           Vasarlo("Anna", "1") + Vasarlo("Bela", "2") + Osszesen("3")),
    Eladas("NameOnlyThenCrAtTheEnd", "Anna a 1\r\nBela\r",
           Vasarlo("Anna", "1") + Vasarlo("Bela", "0") + Osszesen("1")),
    Eladas("CrBeforeCrLf", "Anna a 1\r\r\nBela b 2\n",
           Vasarlo("Anna", "1") + Vasarlo("Bela", "2") + Osszesen("3")),
    Eladas("LoneCrLineEndsTheData", "Anna a 1\n\r",
           Vasarlo("Anna", "1") + Osszesen("1")),
    Eladas("CtrlZLastByte", "Anna a 1\n\x1a",
           Vasarlo("Anna", "1") + Osszesen("1")),
    Eladas("CtrlZBehindTheLastQuantity", "Anna a 1\x1a",
           Vasarlo("Anna", "1") + Osszesen("1")),
    Eladas("CtrlZInsideAQuantity",
           "Anna a 1\x1a"
           "2\nBela b 2\n",
           Vasarlo("Anna", "1") + Osszesen("1")),
    Eladas("CtrlZBetweenCrAndLf", "Anna a 1\r\x1a\nBela b 2\n",
           Vasarlo("Anna", "1") + Osszesen("1")),
    Eladas("NulInNames", "An\0a a 1\n\0 b 2\n"s,
           Vasarlo("An\0a"s, "1") + Vasarlo("\0"s, "2") + Osszesen("3")),
    // A NUL right behind a quantity begins the next product's name.
    Eladas("NulBehindAQuantityBeginsAName", "Anna liszt 1\0 2\n"s,
           Vasarlo("Anna", "3") + Osszesen("3")),
    Eladas("NulsInProductNames", "Anna li\0szt 2 \0\0 3\n"s,
           Vasarlo("Anna", "5") + Osszesen("5")),
    // A NUL where a quantity belongs is no number.
    Eladas("NulWhereAQuantityBelongs", "Anna liszt \0 2 cukor 5\n"s,
           Vasarlo("Anna", "0") + Osszesen("0")),
};

INSTANTIATE_TEST_SUITE_P(Bajtok, Jelentes, testing::ValuesIn(Bajtok),
                         [](const auto &i) { return i.param.nev; });

const std::vector<Fajl> MyEsMyFile = {{"my", "Anna liszt 2\n"},
                                      {"my file.txt", "Bela rizs 3\n"}};

// What is typed at the prompt: one word, separators in front skipped.
const Eset Gepelesek[] = {
    {"BlankEndsTheName", MyEsMyFile, "my file.txt\n",
     Vasarlo("Anna", "2") + Osszesen("2")},
    {"TabEndsTheName", MyEsMyFile, "my\tfile.txt\n",
     Vasarlo("Anna", "2") + Osszesen("2")},
    {"CrLfTyped", MyEsMyFile, "my\r\n", Vasarlo("Anna", "2") + Osszesen("2")},
    {"NoLineEndAfterTheName", MyEsMyFile, "my",
     Vasarlo("Anna", "2") + Osszesen("2")},
    {"SeparatorsBeforeTheName", MyEsMyFile, " \t\r\n\v\f\n  my\n",
     Vasarlo("Anna", "2") + Osszesen("2")},
    {"RestOfInputUnused", MyEsMyFile, "my\nmy file.txt\n",
     Vasarlo("Anna", "2") + Osszesen("2")},
    {"HighBytesInTheName",
     {{"\xe9lad\xe1s.txt", "Anna liszt 2\n"}},
     "\xe9lad\xe1s.txt\n",
     Vasarlo("Anna", "2") + Osszesen("2")},
};

INSTANTIATE_TEST_SUITE_P(Gepeles, Jelentes, testing::ValuesIn(Gepelesek),
                         [](const auto &i) { return i.param.nev; });

// The name is read from standard input up to the separator that ends it and
// not a byte further: what follows is left for whoever reads the input next.
// Standard input is a file whose offset the program shares with the test.
TEST(Gepeles, TakesNoMoreOfTheInputThanTheName) {
  struct {
    std::string gepelt;
    long long olvasott; // the name and the one separator behind it
  } const esetek[] = {
      {"my\nmy file.txt\n", 3},
      {" \t\n my rest of the input\n", 7},
#ifdef _WIN32
      // Standard input is in text mode there: the CR LF pair is one line
      // end, the one separator behind the name.
      {"my\r\nmore\n", 4},
#else
      {"my\r\nmore\n", 3},
#endif
      {"my", 2},
  };
  for (const auto &e : esetek) {
    SCOPED_TRACE(testing::PrintToString(e.gepelt));
    Eset eset{"", MyEsMyFile, e.gepelt, Vasarlo("Anna", "2") + Osszesen("2")};
    Futas f = Lefuttat(eset);
    Ellenoriz(eset, f);
    EXPECT_EQ(f.bemenet_olvasva, e.olvasott);
  }
}

// Nothing but the prompt, the message and status 1.
Eset Hibas(const char *nev, std::string gepelt,
           std::vector<std::string> konyvtarak = {}) {
  return {nev,
          {{"ab", "Anna liszt 2\n"}, {" eladas.txt", "Anna liszt 2\n"}},
          std::move(gepelt),
          "",
          HibasFajlnev,
          1,
          {},
          std::move(konyvtarak)};
}

const Eset HibasFajlnevek[] = {
    Hibas("EmptyInput", ""),
    Hibas("OnlySeparatorsTyped", " \t\r\n\n"),
    Hibas("MissingFile", "nincs.txt\n"),
    Hibas("Directory", "konyvtar\n", {"konyvtar"}),
    Hibas("DirectoryWithSlash", "konyvtar/\n", {"konyvtar"}),
    Hibas("WorkingDirectory", ".\n"),
    Hibas("RootDirectory", "/\n"),
    Hibas("FileTakenAsDirectory", "ab/\n"),
    // ab exists: the NUL must not cut the name short.
    Hibas("NulInsideTheName", "ab\0cd\n"s),
    Hibas("NulAtTheEndOfTheName", "ab\0\n"s),
    // Only " eladas.txt" exists, and the blank in front is skipped.
    Hibas("NameBeginningWithBlank", " eladas.txt\n"),
    // Only "my file.txt" exists, and "my" is what is opened.
    {"NameWithBlankInside",
     {{"my file.txt", "Anna liszt 2\n"}},
     "my file.txt\n",
     "",
     HibasFajlnev,
     1},
};

INSTANTIATE_TEST_SUITE_P(HibasFajlnev, Jelentes,
                         testing::ValuesIn(HibasFajlnevek),
                         [](const auto &i) { return i.param.nev; });

// --- The typed name ----------------------------------------------------------

// The longest name the system opens: PATH_MAX counts the terminating NUL.
// On Windows the ANSI file functions take MAX_PATH (260) UTF-16 units, the
// NUL included; in a single-byte code page that is MAX_PATH - 1 bytes, and
// the program refuses a name as soon as it is longer.
#ifdef _WIN32
constexpr std::size_t LeghosszabbNev = MAX_PATH - 1;
#else
constexpr std::size_t LeghosszabbNev = PATH_MAX - 1;
#endif

// Why the name tests cannot hold here, or nullptr when they can.
const char *NevKorlatNemErvenyes() {
#ifdef _WIN32
  CPINFO cp;
  if (!::GetCPInfo(CP_ACP, &cp) || cp.MaxCharSize != 1)
    return "the ANSI code page is not single-byte: a name of more bytes "
           "than MAX_PATH units may open";
#endif
  return nullptr;
}

// A name that never ends is refused, with little memory.
TEST(FajlnevKorlat, VegtelenNevHibasFajlnev) {
#ifdef _WIN32
  // No /dev/zero there: a name of a mebibyte, none of it a separator. The
  // program stops reading it one byte beyond the longest name.
  if (const char *miert = NevKorlatNemErvenyes())
    GTEST_SKIP() << miert;
  Futas f = Futtat(std::string(std::size_t{1} << 20, 'a'));
  EXPECT_EQ(f.statusz, 1);
  EXPECT_EQ(f.hibauzenet, Kiirva("Hibas fajlnev\n"));
  EXPECT_EQ(f.kimenet, Kiirva(Keres));
  EXPECT_EQ(f.bemenet_olvasva, static_cast<long long>(LeghosszabbNev + 1));
#else
  int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(zero, 0);
  CsovesBeallitas b;
  b.bemenet_leiro = zero;
  b.idokorlat_mp = 60;
  CsovesFutas f = FuttatCsovon("", b);
  ::close(zero);
  ASSERT_FALSE(f.lejart);
  EXPECT_EQ(f.futas.statusz, 1);
  EXPECT_EQ(f.futas.hibauzenet, "Hibas fajlnev\n");
  EXPECT_EQ(f.futas.kimenet, Keres);
  // The memory bound last: a sanitizer's shadow memory and quarantine, or an
  // emulator's own memory, leave nothing to judge of it, and the test says
  // so, rather than passing.
  if (CimSzanitalt)
    GTEST_SKIP() << "the rest ran; the peak memory is not held to its bound "
                    "under a sanitizer, whose shadow memory (and "
                    "AddressSanitizer's quarantine) counts in it";
  if (Emulatorban)
    GTEST_SKIP() << "the report was checked; the peak memory measured under "
                    "an emulator is the emulator's with the program's";
  EXPECT_LT(f.csucs_kib, 16 * 1024);
#endif
}

struct NevEset {
  const char *nev;
  std::size_t hossz;    // of the typed name, which names an existing file
  bool megnyithato;     // short enough to be opened
  std::size_t olvasott; // bytes the program takes from standard input
};

void PrintTo(const NevEset &e, std::ostream *os) { *os << e.nev; }

class FajlnevHossz : public testing::TestWithParam<NevEset> {};

// Names of an existing file padded with "./" to a given length: the longest
// name the system opens gives the report, a longer one "Hibas fajlnev", and
// the program reads at most one byte beyond the longest name.
TEST_P(FajlnevHossz, AKorlatigNyit) {
  if (const char *miert = NevKorlatNemErvenyes())
    GTEST_SKIP() << miert;
  const NevEset &e = GetParam();
  IdeiglenesKonyvtar dir;
  std::string fajl = dir.Fajl("f.txt", "Anna x 1\n");
  ASSERT_LE(fajl.size(), e.hossz);
  std::string nev = dir.Utvonal() + "/";
  std::size_t hiany = e.hossz - fajl.size();
  if (hiany % 2 != 0)
    nev += "/"; // a doubled slash names the same directory
  for (std::size_t i = 0; i < hiany / 2; ++i)
    nev += "./";
  nev += "f.txt";
  ASSERT_EQ(nev.size(), e.hossz);

  Futas f = Futtat(nev + "\nmaradek\n");
  if (e.megnyithato) {
    EXPECT_EQ(f.statusz, 0);
    EXPECT_EQ(f.hibauzenet, "");
    EXPECT_EQ(f.kimenet,
              Kiirva(Keres + "Anna vasarolt mennyisege:1kg\n" + Osszesen("1")));
  } else {
    EXPECT_EQ(f.statusz, 1);
    EXPECT_EQ(f.hibauzenet, Kiirva("Hibas fajlnev\n"));
    EXPECT_EQ(f.kimenet, Kiirva(Keres));
  }
  EXPECT_EQ(f.bemenet_olvasva, static_cast<long long>(e.olvasott));
}

// The longest name is read with the LF behind it. A name one byte longer is
// read whole with its LF on POSIX systems, where the program's limit counts
// the NUL and the open fails; on Windows the program refuses it at its last
// byte. Either way not a byte is read beyond the one that shows the name
// too long.
constexpr std::size_t L = LeghosszabbNev;
#ifdef _WIN32
constexpr std::size_t TulHosszuOlvasott = L + 1;
#else
constexpr std::size_t TulHosszuOlvasott = L + 2;
#endif
const NevEset NevEsetek[] = {
    {"Longest", L, true, L + 1},
    {"OneLonger", L + 1, false, TulHosszuOlvasott},
    {"BeyondTheBound", L + 2, false, TulHosszuOlvasott},
    {"FarBeyond", 3 * (L + 1), false, TulHosszuOlvasott},
};

INSTANTIATE_TEST_SUITE_P(Hatarok, FajlnevHossz, testing::ValuesIn(NevEsetek),
                         [](const auto &i) { return i.param.nev; });

// The exponent has three digits unless PRINTF_EXPONENT_DIGITS begins with
// 0, 1 or 2.
Eset KitevoEset(const char *nev, std::optional<std::string> ertek, bool ket) {
  return {nev,
          {{"eladas.txt", "A x 1000000\nB x 0.00001\nC x 1e38\n"}},
          "eladas.txt\n",
          Vasarlo("A", ket ? "1e+06" : "1e+006") +
              Vasarlo("B", ket ? "1e-05" : "1e-005") +
              Vasarlo("C", ket ? "1e+38" : "1e+038") +
              Osszesen(ket ? "1e+38" : "1e+038"),
          "",
          0,
          ertek ? Kornyezet{{"PRINTF_EXPONENT_DIGITS", *ertek}} : Kornyezet{}};
}

// The rule for every kind of value has its table among the unit tests; here
// the program is seen to follow the variable at all.
const Eset KitevoEsetek[] = {
    KitevoEset("Unset", std::nullopt, false),
    KitevoEset("Two", "2", true),
};

INSTANTIATE_TEST_SUITE_P(KitevoJegyek, Jelentes,
                         testing::ValuesIn(KitevoEsetek),
                         [](const auto &i) { return i.param.nev; });

TEST(Minta, ShippedSampleFile) {
  // Run from the top of the source tree, as the README does.
  FuttatasiBeallitas b;
  b.konyvtar = Fixturak + "/../..";
  Futas f = Futtat("minta/eladasok.txt\n", b);
  EXPECT_EQ(f.statusz, 0);
  EXPECT_EQ(f.kimenet, Kiirva(Keres + Vasarlo("Anna", "3.5") +
                              Vasarlo("Bela", "3") + Vasarlo("Cecil", "3.875") +
                              Vasarlo("Dora", "3") + Vasarlo("Elemer", "3.06") +
                              Vasarlo("Anna", "1.4") + Osszesen("17.835")));
  EXPECT_EQ(f.hibauzenet, "");
}

// A file over 2 GiB opens and gives its report on a 32-bit system too: two
// customers, the empty line that ends the data, and behind it a hole that
// makes the file 3 GiB (sparse: it takes no room on the disk).
TEST(NagyFajl, ThreeGiBFileGivesItsReport) {
  IdeiglenesKonyvtar tmp;
  const std::string ut =
      tmp.Fajl("eladasok.txt", "Anna alma 1.5 korte 2\nBela szilva 3\n\n");
  std::error_code hiba;
  std::filesystem::resize_file(ut, std::uintmax_t{3} << 30, hiba);
  if (hiba)
    GTEST_SKIP() << "the file system here makes no sparse file of 3 GiB: "
                 << hiba.message();
  const Futas f = Futtat(ut + "\n");
  EXPECT_EQ(f.jelzes, 0) << "ended by a signal";
  EXPECT_EQ(f.statusz, 0);
  EXPECT_EQ(f.kimenet, Kiirva(Keres + Vasarlo("Anna", "3.5") +
                              Vasarlo("Bela", "3") + Osszesen("6.5")));
  EXPECT_EQ(f.hibauzenet, "");
}

// Not built for Windows, which takes its locale from the user's settings,
// not from LANG and LC_*.
#ifndef _WIN32
// A Hungarian locale in the environment (decimal comma) changes nothing.
// The locale is compiled for the test from the machine's locale sources, so
// that a program that took the environment's locale would read 1.5 as 1 and
// write 3,5. Without the sources the test proves nothing and says so. One
// test, so that the locale is compiled once.
TEST(Locale, HungarianLocaleChangesNothing) {
  IdeiglenesKonyvtar locale;
  std::string cel = locale.Utvonal() + "/hu_HU.UTF-8";
  std::string parancs =
      "localedef -i hu_HU -f UTF-8 '" + cel + "' >/dev/null 2>&1";
  int eredmeny = std::system(parancs.c_str());
  if (!std::filesystem::exists(cel + "/LC_NUMERIC"))
    GTEST_SKIP() << "localedef could not compile hu_HU.UTF-8 (status "
                 << eredmeny << "); the locales package holds its sources";

  const Kornyezet kornyezetek[] = {
      {{"LANG", "hu_HU.UTF-8"}},
      {{"LC_ALL", "hu_HU.UTF-8"}},
      {{"LC_NUMERIC", "hu_HU.UTF-8"},
       {"LANG", "hu_HU.UTF-8"},
       {"PRINTF_EXPONENT_DIGITS", "2"}},
  };
  for (Kornyezet k : kornyezetek) {
    bool ket = k.size() == 3;
    SCOPED_TRACE(k[0].first);
    k.emplace_back("LOCPATH", locale.Utvonal());
    Eset eset{"Locale",
              {{"eladas.txt",
                "Anna liszt 1.5 cukor 2,5\nBela rizs 0.25\nCecil so 1.5e-5\n"}},
              "eladas.txt\n",
              Vasarlo("Anna", "3.5") + Vasarlo("Bela", "0.25") +
                  Vasarlo("Cecil", ket ? "1.5e-05" : "1.5e-005") +
                  Osszesen("3.75002")};
    Ellenoriz(eset, Lefuttat(eset, k));
  }
}
#endif

bool Jegyek(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9')
      return false;
  return !s.empty();
}

// A number as the report writes it: at most 6 significant digits without
// trailing zeros, plain, or in exponent form with one digit before the point
// and three exponent digits.
bool JoSzam(std::string_view s) {
  if (s == "nan")
    return true;
  if (!s.empty() && s[0] == '-')
    s.remove_prefix(1);
  if (s == "inf" || s == "0")
    return true;
  std::size_t e = s.find('e');
  std::string_view m = s.substr(0, e);
  std::size_t pont = m.find('.');
  std::string_view egesz = m.substr(0, pont);
  std::string_view tort =
      pont == std::string_view::npos ? std::string_view() : m.substr(pont + 1);
  if (!Jegyek(egesz) || (pont != std::string_view::npos && !Jegyek(tort)))
    return false;
  if (!tort.empty() && tort.back() == '0')
    return false; // a trailing zero
  std::size_t ertekes = egesz.size() + tort.size();
  if (egesz == "0") {
    std::size_t nullak = tort.find_first_not_of('0');
    if (tort.empty() || nullak > 3) // below 0.0001 takes the exponent form
      return false;
    ertekes = tort.size() - nullak;
  } else if (egesz[0] == '0') {
    return false;
  }
  if (ertekes > 6)
    return false;
  if (e == std::string_view::npos)
    return true;
  std::string_view kitevo = s.substr(e + 1);
  return egesz.size() == 1 && egesz != "0" && kitevo.size() == 4 &&
         (kitevo[0] == '+' || kitevo[0] == '-') && Jegyek(kitevo.substr(1));
}

// Checks that stdout is the prompt, one well-formed line per expected name in
// that order, and a well-formed total line.
void JoJelentes(const std::string &kimenet,
                const std::vector<std::string> &nevek) {
  ASSERT_EQ(kimenet.substr(0, Keres.size()), Keres);
  std::size_t i = Keres.size();
  const std::string kozep = " vasarolt mennyisege:";
  for (std::size_t k = 0; k < nevek.size(); ++k) {
    SCOPED_TRACE("customer line " + std::to_string(k));
    std::size_t lf = kimenet.find('\n', i);
    ASSERT_NE(lf, std::string::npos);
    std::string sor = kimenet.substr(i, lf - i);
    i = lf + 1;
    ASSERT_EQ(sor.substr(0, nevek[k].size() + kozep.size()), nevek[k] + kozep);
    ASSERT_GE(sor.size(), nevek[k].size() + kozep.size() + 2);
    ASSERT_EQ(sor.substr(sor.size() - 2), "kg");
    std::string szam = sor.substr(nevek[k].size() + kozep.size());
    szam.resize(szam.size() - 2);
    EXPECT_TRUE(JoSzam(szam)) << szam;
  }
  std::string utolso = kimenet.substr(i);
  ASSERT_EQ(utolso.substr(0, Osszeg.size()), Osszeg);
  ASSERT_GE(utolso.size(), Osszeg.size() + 3);
  ASSERT_EQ(utolso.substr(utolso.size() - 3), "kg\n");
  EXPECT_TRUE(
      JoSzam(utolso.substr(Osszeg.size(), utolso.size() - Osszeg.size() - 3)))
      << utolso;
}

// --- Hostile bytes ----------------------------------------------------------

// Bytes drawn from what a quantity reader finds hardest, with NULs, CRs and
// bytes above 127: no LF and no byte 26, so that every line is a customer.
std::string EllensegesSor(std::mt19937_64 &g) {
  static const std::string abc = "0123456789..++--eEeE \t\r\v\f,xkg\0\xff\x80"s;
  std::string sor;
  // The name: any byte that is no separator, LF or byte 26.
  for (;;) {
    char c = static_cast<char>(g() & 0xff);
    if (!SimaElvalaszto(c) && c != '\x1a') {
      sor += c;
      break;
    }
  }
  std::size_t hossz = g() % 200;
  while (sor.size() < hossz) {
    switch (g() % 16) {
    case 0: // a run of digits far beyond any float's precision
      sor.append(1 + g() % 120, static_cast<char>('0' + g() % 10));
      break;
    case 1: // an exponent far beyond any float's range
      sor += (g() % 2 ? "e" : "e-") + std::to_string(g() % 1000000);
      break;
    default:
      sor += abc[g() % abc.size()];
    }
  }
  sor += g() % 2 ? "\n" : "\r\n";
  return sor;
}

TEST(Szemet, MindenSorJolFormazott) {
  for (unsigned mag = 1; mag <= 8; ++mag) {
    SCOPED_TRACE("seed " + std::to_string(mag));
    std::mt19937_64 g(mag);
    std::string adat;
    if (mag % 2 == 1) {
      // Uniform bytes: a byte 26 or a blank line soon ends the data.
      adat.resize(std::size_t{1} << 16);
      for (char &c : adat)
        c = static_cast<char>(g() & 0xff);
    } else {
      for (int i = 0; i < 2000; ++i)
        adat += EllensegesSor(g);
      adat += "\nRejtett alma 1\n"; // behind the blank line: never read
    }
    std::vector<std::string> nevek = AdatNevek(adat);
    if (mag % 2 == 0) {
      ASSERT_EQ(nevek.size(), 2000u);
    }
    IdeiglenesKonyvtar dir;
    Futas f = Futtat(dir.Fajl("eladasok.txt", adat) + "\n");
    EXPECT_EQ(f.statusz, 0);
    EXPECT_EQ(f.hibauzenet, "");
    const std::string kimenet = LfSorvegekkel(f.kimenet);
    EXPECT_TRUE(Kiirva(kimenet) == f.kimenet) << "a line end out of place";
    JoJelentes(kimenet, nevek);
  }
}

} // namespace
