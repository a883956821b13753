// Reading the sales file one customer line at a time.

#include "Felsorolo.h"
#include "Futtatas.h"
#include "Infile.h"
#include "Szovegfajl.h"
#include "TesztSeged.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

void EgyezikE(const Vasarlo &v, const Vasarlo &elvart) {
  EXPECT_EQ(v.Nev, elvart.Nev);
  EXPECT_EQ(v.Termekek, elvart.Termekek);
  EXPECT_EQ(v.Mennyisegek, elvart.Mennyisegek);
}

// What the file holds before the data end. A file is either a fixture or
// written from tartalom.
struct ReadEset {
  const char *nev;
  const char *fixture;
  std::string tartalom;
  std::vector<Vasarlo> vasarlok;
};

void PrintTo(const ReadEset &e, std::ostream *os) { *os << e.nev; }

class InfileRead : public testing::TestWithParam<ReadEset> {};

// Every customer in order with norm, then abnorm with the record left as
// the last customer (or as it was before, when there was none).
TEST_P(InfileRead, CustomersThenAbnorm) {
  const ReadEset &e = GetParam();
  IdeiglenesKonyvtar tmp;
  Infile f;
  f.Nyit(e.fixture ? Fixture(e.fixture) : tmp.Fajl("f.txt", e.tartalom));
  const Vasarlo elozo{"elozo", {"bab"}, {9.0f}};
  Vasarlo df = elozo;
  for (std::size_t i = 0; i < e.vasarlok.size(); ++i) {
    SCOPED_TRACE("customer " + std::to_string(i));
    Statusz sf = abnorm;
    f.Read(sf, df);
    ASSERT_EQ(sf, norm);
    EgyezikE(df, e.vasarlok[i]);
  }
  SCOPED_TRACE("after the last customer");
  Statusz sf = norm;
  f.Read(sf, df);
  EXPECT_EQ(sf, abnorm);
  EgyezikE(df, e.vasarlok.empty() ? elozo : e.vasarlok.back());
}

const ReadEset Esetek[] = {
    {"TwoCustomers",
     "anna_bela.txt",
     "",
     {{"Anna", {"liszt", "cukor"}, {2.0f, 1.5f}}, {"Bela", {"rizs"}, {3.0f}}}},
    {"EmptyFile", "ures.txt", "", {}},
    {"EmptyLineEndsTheData",
     "ures_sor_kozott.txt",
     "",
     {{"Anna", {"liszt"}, {2.0f}}}},
    {"WhitespaceLineEndsTheData",
     "szokoz_sor.txt",
     "",
     {{"Anna", {"liszt"}, {2.0f}}}},
    // Leading blanks, a name-only line after one with pairs (its lists are
    // emptied), a last line without LF.
    {"NameOnlyLine",
     "csak_nev.txt",
     "",
     {{"Anna", {"liszt", "cukor"}, {2.0f, 1.0f}},
      {"Cecil", {}, {}},
      {"Bela", {"rizs"}, {3.0f}}}},
    // The quantity of an earlier pair or line never stands in for a
    // missing one.
    {"ProductWithoutQuantity",
     "hianyzo_mennyiseg.txt",
     "",
     {{"Bela", {"rizs"}, {3.0f}},
      {"Anna", {"liszt", "cukor"}, {2.0f, 0.0f}},
      {"Cecil", {"cukor"}, {0.0f}}}},
    {"MalformedQuantities",
     "hibas_mennyiseg.txt",
     "",
     {{"Anna", {"liszt"}, {0.0f}},
      {"Bela", {"rizs", ",5"}, {1.0f, 0.0f}},
      {"Cecil", {"alma", "kg"}, {2.0f, 3.0f}},
      {"Dora", {"tej"}, {FLT_MAX}},
      {"Elemer", {"so", "bors"}, {0.0f, 2.0f}},
      {"Ferenc", {"liszt", "cukor", "bab"}, {-2.0f, 0.0f, -0.5f}}}},
    {"CrLf",
     "crlf.txt",
     "",
     {{"Anna", {"liszt"}, {2.0f}}, {"Bela", {"rizs"}, {3.0f}}}},
    {"WhitespaceFirstLine", nullptr, " \t\r\nAnna liszt 2\n", {}},
    {"CrLfFirstLine", nullptr, "\r\nAnna liszt 2\n", {}},
    {"CtrlZInsideAName",
     nullptr,
     "Anna liszt 2\nBe\x1a"
     "la rizs 3\nCecil alma 1\n",
     {{"Anna", {"liszt"}, {2.0f}}, {"Be", {}, {}}}},
    {"CtrlZAfterAQuantity",
     nullptr,
     "Anna liszt 2\x1a"
     "5\n",
     {{"Anna", {"liszt"}, {2.0f}}}},
    {"BytesOfNamesPassThrough",
     nullptr,
     "\xc1rp\xe1"
     "d t\xe9j 1\nB\0la \xff 2\n"s,
     {{"\xc1rp\xe1"
       "d",
       {"t\xe9j"},
       {1.0f}},
      {"B\0la"s, {"\xff"}, {2.0f}}}},
    {"SeparatorsOfAllKinds",
     nullptr,
     "\v\fAnna\tliszt\r2\v\fcukor \t 1.5\r\n",
     {{"Anna", {"liszt", "cukor"}, {2.0f, 1.5f}}}},
    {"LoneCrAtEndOfFile",
     nullptr,
     "Anna liszt 2\r",
     {{"Anna", {"liszt"}, {2.0f}}}},
    {"ManyPairs",
     nullptr,
     "Anna a 1 b 2 c 3 d 4 e 5 f 6 g 7 h 8 i 9 j 10 k 11 l 12\n",
     {{"Anna",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}},
    // Words of 7, 8, 9, 15, 16 and 17 bytes, and one with a NUL (which
    // belongs to the word) as its eighth byte: the word scan looks at eight
    // bytes together, and a word may end at the last of them, right behind
    // them, or not in them at all.
    {"WordsAroundEightBytes",
     nullptr,
     "Vasarlo tejfol7 1 kenyer08 2 kalacs009 3 hosszu_termek15 4 "
     "hosszu_termek_16 5 hosszu_termek_017 6 termek1\0x 7\n"s,
     {{"Vasarlo",
       {"tejfol7", "kenyer08", "kalacs009", "hosszu_termek15",
        "hosszu_termek_16", "hosszu_termek_017", "termek1\0x"s},
       {1, 2, 3, 4, 5, 6, 7}}}},
};

INSTANTIATE_TEST_SUITE_P(Tabla, InfileRead, testing::ValuesIn(Esetek),
                         [](const auto &i) { return i.param.nev; });

TEST(InfileRead, AbnormAgainAfterTheEndOfTheFile) {
  Infile f;
  f.Nyit(Fixture("anna_bela.txt"));
  Statusz sf = abnorm;
  Vasarlo df;
  f.Read(sf, df);
  f.Read(sf, df);
  ASSERT_EQ(sf, norm);
  for (int i = 0; i < 3; ++i) {
    sf = norm;
    f.Read(sf, df);
    EXPECT_EQ(sf, abnorm);
    EXPECT_EQ(df.Nev, "Bela");
  }
}

// After the line that ended the data the file stands behind it: a further
// read goes on with the next line.
TEST(InfileRead, ReadsOnBehindAnEmptyLine) {
  Infile f;
  f.Nyit(Fixture("ures_sor_kozott.txt"));
  Statusz sf = abnorm;
  Vasarlo df;
  f.Read(sf, df);
  ASSERT_EQ(sf, norm);
  f.Read(sf, df);
  ASSERT_EQ(sf, abnorm);
  f.Read(sf, df);
  ASSERT_EQ(sf, norm);
  EgyezikE(df, {"Bela", {"rizs"}, {3.0f}});
  f.Read(sf, df);
  EXPECT_EQ(sf, abnorm);
}

// Customer lines around the edges of the reader's blocks, shifted a byte at
// a time so that every part of a line meets an edge: a name, a product, a
// quantity, the separators between them, the CR of a CR LF end and the LF.
// A line that has its line end in the block and one that has not are read
// in different ways; either gives the customer as written.
class InfileBlokkhatar : public testing::TestWithParam<std::size_t> {};

TEST_P(InfileBlokkhatar, EveryCustomerAsWritten) {
  std::string tartalom(GetParam(), 'x');
  tartalom += " y 0\n";
  std::vector<Vasarlo> vasarlok{{tartalom.substr(0, GetParam()), {"y"}, {0}}};
  const char *const vegek[] = {"\n", "\r\n", " \n", "\t\r\n"};
  for (int i = 0; tartalom.size() < 3 * Szovegfajl::KezdoKapacitas + 100; ++i) {
    const std::string nev = "Vevo" + std::to_string(i % 97);
    std::vector<std::string> termekek;
    std::vector<float> mennyisegek;
    std::string sor = nev;
    for (int j = 0; j <= i % 4; ++j) {
      termekek.push_back("termek" + std::to_string(j));
      mennyisegek.push_back(static_cast<float>(i % 1000 + j));
      sor += (j % 2 ? "\t" : " ") + termekek.back() + " " +
             std::to_string(i % 1000 + j);
    }
    if (i % 7 == 0) { // a product without a quantity counts 0 kg
      termekek.push_back("ures");
      mennyisegek.push_back(0.0f);
      sor += " ures";
    }
    tartalom += sor + vegek[i % 4];
    vasarlok.emplace_back(
        nev, std::vector<std::string_view>(termekek.begin(), termekek.end()),
        mennyisegek);
  }
  IdeiglenesKonyvtar tmp;
  Infile f;
  f.Nyit(tmp.Fajl("f.txt", tartalom));
  Vasarlo df;
  for (std::size_t i = 0; i < vasarlok.size(); ++i) {
    Statusz sf = abnorm;
    f.Read(sf, df);
    ASSERT_EQ(sf, norm) << "customer " << i;
    ASSERT_EQ(df.Nev, vasarlok[i].Nev) << "customer " << i;
    ASSERT_EQ(df.Termekek, vasarlok[i].Termekek) << "customer " << i;
    ASSERT_EQ(df.Mennyisegek, vasarlok[i].Mennyisegek) << "customer " << i;
  }
  Statusz sf = norm;
  f.Read(sf, df);
  EXPECT_EQ(sf, abnorm);
}

// The first line's length: 1 to 64 bytes shift the rest past every edge.
INSTANTIATE_TEST_SUITE_P(Eltolas, InfileBlokkhatar,
                         testing::Range<std::size_t>(1, 65));

// The record holds its own copy of its line: it stays as read while the
// reader's buffer is filled again and again, after the reader is gone, and
// in a copy or a moved record while the original reads on. The first line
// is read before the reader has its block (by the scalar reader), the
// second from the block (by the block reader where there is one); the last
// has no LF, so that its record stands after the read that found the end.
TEST(InfileRead, RecordKeepsItsLineWhileTheReaderReadsOn) {
  const Vasarlo elso_sor{"Elso", {"bab"}, {1.0f}};
  const Vasarlo anna{"Anna", {"alma", "korte"}, {1.5f, 2.0f}};
  const Vasarlo zoli{"Zoli", {"szilva"}, {3.0f}};
  std::string tartalom = "Elso bab 1\n  Anna alma 1.5\tkorte 2\r\n";
  while (tartalom.size() < 3 * Szovegfajl::KezdoKapacitas)
    tartalom += "Vevo" + std::to_string(tartalom.size()) + " bab 4 " +
                std::string(tartalom.size() % 150, 'x') + " 5\n";
  tartalom += "Zoli szilva 3";
  IdeiglenesKonyvtar tmp;
  Vasarlo elso, df, kopia, athelyezett;
  {
    Infile f;
    f.Nyit(tmp.Fajl("f.txt", tartalom));
    Statusz sf = abnorm;
    f.Read(sf, elso);
    ASSERT_EQ(sf, norm);
    f.Read(sf, df);
    ASSERT_EQ(sf, norm);
    kopia = df;
    Vasarlo ideiglenes(df);
    athelyezett = std::move(ideiglenes);
    while (sf == norm)
      f.Read(sf, df);
  }
  SCOPED_TRACE("the last line's record");
  EgyezikE(df, zoli);
  SCOPED_TRACE("the first line's");
  EgyezikE(elso, elso_sor);
  SCOPED_TRACE("the second line's, copied");
  EgyezikE(kopia, anna);
  SCOPED_TRACE("the second line's, copied and moved");
  EgyezikE(athelyezett, anna);
}

TEST(InfileZar, NothingIsReadAfterClosing) {
  Infile f;
  f.Nyit(Fixture("anna_bela.txt"));
  Statusz sf = abnorm;
  Vasarlo df;
  f.Read(sf, df);
  ASSERT_EQ(sf, norm);
  f.Zar();
  f.Read(sf, df);
  EXPECT_EQ(sf, abnorm);
  EXPECT_EQ(df.Nev, "Anna");
}

// A file that cannot be opened ends the process with the message, whether
// Infile opens it or Felsorolo on its construction.
struct NyitasEset {
  const char *nev;
  void (*nyit)();
};

void PrintTo(const NyitasEset &e, std::ostream *os) { *os << e.nev; }

class NyitasDeathTest : public testing::TestWithParam<NyitasEset> {};

TEST_P(NyitasDeathTest, FileThatCannotBeOpenedEndsTheProcess) {
  EXPECT_EXIT(GetParam().nyit(), testing::ExitedWithCode(1),
              "^Hibas fajlnev\n$");
}

const NyitasEset NyitasEsetek[] = {
    {"InfileMissingFile",
     [] {
       Infile f;
       f.Nyit(Fixture("nincs_ilyen.txt"));
     }},
    {"InfileDirectory",
     [] {
       Infile f;
       f.Nyit(NAPI_JELENTES_FIXTURES);
     }},
    {"FelsoroloMissingFile", [] { Felsorolo t(Fixture("nincs_ilyen.txt")); }},
};

INSTANTIATE_TEST_SUITE_P(Tabla, NyitasDeathTest,
                         testing::ValuesIn(NyitasEsetek),
                         [](const auto &i) { return i.param.nev; });

} // namespace
