// The customers of a sales file with their totals, and the single-precision
// sum that forms a total.

#include "Felsorolo.h"
#include "Futtatas.h"
#include "TesztSeged.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float Vegtelen = std::numeric_limits<float>::infinity();

struct OsszegEset {
  const char *nev;
  std::vector<float> v;
  float osszeg;
};

void PrintTo(const OsszegEset &e, std::ostream *os) { *os << e.nev; }

class OsszegzesTabla : public testing::TestWithParam<OsszegEset> {};

TEST_P(OsszegzesTabla, SumsInListOrderInSinglePrecision) {
  const OsszegEset &e = GetParam();
  float s = Osszegzes(e.v);
  if (std::isnan(e.osszeg)) {
    EXPECT_TRUE(std::isnan(s)) << s;
  } else {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s),
              std::bit_cast<std::uint32_t>(e.osszeg))
        << s << ", expected " << e.osszeg;
  }
}

const OsszegEset OsszegEsetek[] = {
    {"Empty", {}, 0.0f},
    {"One", {3.5f}, 3.5f},
    // The 1 is lost against 1e8 in single precision.
    {"SmallLostAgainstLarge", {1e8f, 1.0f, -1e8f}, 0.0f},
    {"LargeCancelFirst", {1e8f, -1e8f, 1.0f}, 1.0f},
    // A wider running sum would keep both ones.
    {"RoundedAfterEveryAddition", {16777216.0f, 1.0f, 1.0f}, 16777216.0f},
    {"OverflowStaysInfinite", {FLT_MAX, FLT_MAX, -FLT_MAX}, Vegtelen},
    {"InfinitiesOfBothSigns", {Vegtelen, -Vegtelen}, std::nanf("")},
    // The sum starts from +0, so a lone -0 gives +0.
    {"NegativeZeroGivesZero", {-0.0f}, 0.0f},
    {"Negative", {-2.0f, 0.5f}, -1.5f},
};

INSTANTIATE_TEST_SUITE_P(Tabla, OsszegzesTabla, testing::ValuesIn(OsszegEsetek),
                         [](const auto &i) { return i.param.nev; });

void EgyezikE(const Adat &a, const Adat &elvart) {
  EXPECT_EQ(a.Nev, elvart.Nev);
  EXPECT_EQ(a.OsszSuly, elvart.OsszSuly);
}

// A walk over a fixture: the customers it yields, in order.
struct BejarasEset {
  const char *nev;
  const char *fixture;
  std::vector<Adat> vevok;
  // The data end with the file, so a Next after the end stays there (after
  // a blank line the file reads on, as Infile does).
  bool fajl_vege;
};

void PrintTo(const BejarasEset &e, std::ostream *os) { *os << e.nev; }

class FelsoroloBejaras : public testing::TestWithParam<BejarasEset> {};

// Before First the current customer is empty. Each customer in order, with
// Current neither advancing nor changing when asked twice; after the end the
// last customer read stays current (the empty one, when there was none), and
// at the end of the file a further Next stays at the end.
TEST_P(FelsoroloBejaras, CustomersInFileOrderThenEnd) {
  const BejarasEset &e = GetParam();
  const Adat ures{"", 0.0f};
  Felsorolo t(Fixture(e.fixture));
  EgyezikE(t.Current(), ures);
  t.First();
  for (std::size_t i = 0; i < e.vevok.size(); ++i) {
    SCOPED_TRACE("customer " + std::to_string(i));
    ASSERT_FALSE(t.End());
    EgyezikE(t.Current(), e.vevok[i]);
    EgyezikE(t.Current(), e.vevok[i]);
    t.Next();
  }
  SCOPED_TRACE("after the last customer");
  EXPECT_TRUE(t.End());
  const Adat &utolso = e.vevok.empty() ? ures : e.vevok.back();
  EgyezikE(t.Current(), utolso);
  if (e.fajl_vege) {
    t.Next();
    EXPECT_TRUE(t.End());
    EgyezikE(t.Current(), utolso);
  }
}

const BejarasEset BejarasEsetek[] = {
    {"TwoCustomers", "anna_bela.txt", {{"Anna", 3.5f}, {"Bela", 3.0f}}, true},
    // 1e8 1 -1e8, then 1e8 -1e8 1, then a name only.
    {"TotalsFollowTheOrderOfTheLine",
     "osszeg.txt",
     {{"A", 0.0f}, {"B", 1.0f}, {"C", 0.0f}},
     true},
    {"EmptyFileEndsAtOnce", "ures.txt", {}, true},
    {"EmptyLineEndsTheCustomers", "szokoz_sor.txt", {{"Anna", 2.0f}}, false},
};

INSTANTIATE_TEST_SUITE_P(Tabla, FelsoroloBejaras,
                         testing::ValuesIn(BejarasEsetek),
                         [](const auto &i) { return i.param.nev; });

// Names of every length up to well beyond a short one's 15 bytes, a long
// one before a short one and the other way round, so that the record's name
// holds bytes of the name before behind its end: Current gives each name
// as it stands, with its total.
TEST(FelsoroloNevek, CurrentGivesEveryNameWhole) {
  std::vector<std::size_t> hosszak = {40, 1, 15, 16, 14, 31, 2, 17, 8, 64, 15};
  for (std::size_t n = 1; n <= 40; ++n)
    hosszak.push_back(n % 2 ? n : 41 - n);
  std::string tartalom;
  std::vector<std::string> nevek;
  for (std::size_t i = 0; i < hosszak.size(); ++i) {
    std::string nev(hosszak[i], static_cast<char>('a' + i % 26));
    nev.back() = 'Z';
    nevek.push_back(nev);
    tartalom += nev + " alma " + std::to_string(i) + "\n";
  }
  IdeiglenesKonyvtar tmp;
  Felsorolo t(tmp.Fajl("nevek.txt", tartalom));
  std::size_t i = 0;
  for (t.First(); !t.End(); t.Next(), ++i) {
    ASSERT_LT(i, nevek.size());
    const Adat a = t.Current();
    EXPECT_EQ(a.Nev, nevek[i]) << "line " << i;
    EXPECT_EQ(a.OsszSuly, static_cast<float>(i)) << "line " << i;
  }
  EXPECT_EQ(i, nevek.size());
}

} // namespace
