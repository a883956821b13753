// The customers of a sales file with their totals, and the single-precision
// sum that forms a total.

#include "Felsorolo.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string Fixture(const std::string &nev) {
  return std::string(NAPI_JELENTES_FIXTURES) + "/" + nev;
}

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

void EgyezikE(const Adat &a, const std::string &nev, float suly) {
  EXPECT_EQ(a.Nev, nev);
  EXPECT_EQ(a.OsszSuly, suly);
}

TEST(Felsorolo, EmptyCustomerBeforeAnyRead) {
  Felsorolo t(Fixture("anna_bela.txt"));
  EgyezikE(t.Current(), "", 0.0f);
}

TEST(Felsorolo, WalksTheCustomersInFileOrder) {
  Felsorolo t(Fixture("anna_bela.txt"));
  t.First();
  ASSERT_FALSE(t.End());
  // Current neither advances nor changes: asked twice, it gives the same,
  // and Next then gives the second customer.
  EgyezikE(t.Current(), "Anna", 3.5f);
  EgyezikE(t.Current(), "Anna", 3.5f);
  t.Next();
  ASSERT_FALSE(t.End());
  EgyezikE(t.Current(), "Bela", 3.0f);
  t.Next();
  EXPECT_TRUE(t.End());
  // The last customer read stays current after the end.
  EgyezikE(t.Current(), "Bela", 3.0f);
  EgyezikE(t.Current(), "Bela", 3.0f);
  t.Next();
  EXPECT_TRUE(t.End());
}

TEST(Felsorolo, TotalsFollowTheOrderOfTheLine) {
  Felsorolo t(Fixture("osszeg.txt"));
  t.First();
  ASSERT_FALSE(t.End());
  EgyezikE(t.Current(), "A", 0.0f); // 1e8 1 -1e8
  t.Next();
  ASSERT_FALSE(t.End());
  EgyezikE(t.Current(), "B", 1.0f); // 1e8 -1e8 1
  t.Next();
  ASSERT_FALSE(t.End());
  EgyezikE(t.Current(), "C", 0.0f); // a name only
  t.Next();
  EXPECT_TRUE(t.End());
}

TEST(Felsorolo, EmptyFileEndsAtOnce) {
  Felsorolo t(Fixture("ures.txt"));
  t.First();
  EXPECT_TRUE(t.End());
  EgyezikE(t.Current(), "", 0.0f);
}

TEST(Felsorolo, EmptyLineEndsTheCustomers) {
  Felsorolo t(Fixture("szokoz_sor.txt"));
  t.First();
  ASSERT_FALSE(t.End());
  EgyezikE(t.Current(), "Anna", 2.0f);
  t.Next();
  EXPECT_TRUE(t.End());
  EgyezikE(t.Current(), "Anna", 2.0f);
}

TEST(FelsoroloDeathTest, FileThatCannotBeOpenedEndsTheProcess) {
  EXPECT_EXIT(Felsorolo t(Fixture("nincs_ilyen.txt")),
              testing::ExitedWithCode(1), "^Hibas fajlnev\n$");
}

} // namespace
