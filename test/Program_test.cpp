// The whole program, run the way a user runs it: a file name typed at the
// prompt, the report on standard output, the message on standard error and
// the exit status compared byte for byte.

#include "Futtatas.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

std::string Osszesen(const std::string &suly) {
  return "A bolt napi eladott mennyisege: " + suly + "kg\n";
}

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

// A Hungarian locale in the environment (decimal comma) changes nothing.
// The locale is compiled for the test from the machine's locale sources, so
// that a program that took the environment's locale would read 1.5 as 1 and
// write 3,5. Without the sources the test proves nothing and says so. One
// test, so that the locale is compiled once.
TEST(Locale, HungarianLocaleChangesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "the locale is taken from LANG and LC_* on POSIX systems "
                  "only, and the test compiles it with localedef; Windows "
                  "takes its locale from the user's settings, not from the "
                  "environment";
#endif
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

} // namespace
