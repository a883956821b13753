// Reading a quantity: the value, whether the line reads on, and where the
// next word begins.

#include "BlokkMaszk.h"
#include "Futtatas.h"
#include "Mennyiseg.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

constexpr float Max = FLT_MAX;
constexpr float Legkisebb = std::numeric_limits<float>::denorm_min();
constexpr int Barhol = -1; // a failed read's end is of no use to anyone

struct MennyisegEset {
  const char *nev;
  std::string bemenet;
  float ertek;
  bool rendben;
  int vege; // bytes taken, or Barhol
};

void PrintTo(const MennyisegEset &e, std::ostream *os) { *os << e.nev; }

class MennyisegOlvasTabla : public testing::TestWithParam<MennyisegEset> {};

// Each row is read twice: as the end of its line, and followed by more of
// the line, which the reader then looks at eight bytes at a time.
TEST_P(MennyisegOlvasTabla, ValueStatusAndEnd) {
  const MennyisegEset &e = GetParam();
  for (const std::string &tovabb : {""s, " alma 1.5"s}) {
    SCOPED_TRACE(tovabb.empty() ? "at the end of the line"
                                : "followed by \"" + tovabb + "\"");
    const std::string sor = e.bemenet + tovabb;
    const char *p = sor.data();
    float ertek = 12345.0f; // whatever stood there before must not show
    MennyisegOlvasas m = MennyisegOlvas(p, p + sor.size(), ertek);
    // Bit for bit, so that the sign of a zero and the last bit of a
    // rounding count.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ertek),
              std::bit_cast<std::uint32_t>(e.ertek))
        << "read " << ertek << " (" << std::hexfloat << ertek << "), expected "
        << e.ertek << " (" << e.ertek << ")";
    EXPECT_EQ(m.rendben, e.rendben);
    if (e.vege != Barhol) {
      EXPECT_EQ(m.vege - p, e.vege);
    }
  }
}

// 2^-150, half the smallest subnormal, written out exactly: an exact tie
// between 0 and the smallest subnormal.
const std::string FelLegkisebb =
    "0.00000000000000000000000000000000000000000000070064923216240853546186479"
    "16449580656401309709382578858785341419448955413429303007433190941810607"
    "91015625";
// 2^128 - 2^103, halfway between the largest float and 2^128: an exact tie
// that rounds to 2^128, which is beyond the range.
const std::string MaxFelett = "340282356779733661637539395458142568448";

const MennyisegEset Esetek[] = {
    // The forms a quantity takes, and where the next word begins.
    {"Decimal", "1.5", 1.5f, true, 3},
    {"CommaIsNoDecimalMark", "1,5", 1.0f, true, 1},
    {"UnitBecomesNextWord", "2kg", 2.0f, true, 1},
    {"LeadingPoint", ".5", 0.5f, true, 2},
    {"TrailingPoint", "5.", 5.0f, true, 2},
    {"NegativeZero", "-0", -0.0f, true, 2},
    {"PlusSign", "+3", 3.0f, true, 2},
    {"SignedPoint", "-.5e1", -5.0f, true, 5},
    {"Exponent", "1e5", 1e5f, true, 3},
    {"CapitalExponentNegative", "1E-2", 0.01f, true, 4},
    {"ExponentThenUnit", "1.5e3kg", 1500.0f, true, 5},
    {"SecondPointEndsTheRun", "1.5.5", 1.5f, true, 3},
    {"DoublePoint", "1..5", 1.0f, true, 2},
    {"SecondExponentEndsTheRun", "1e5e5", 1e5f, true, 3},
    {"HexIsNotRead", "0x10", 0.0f, true, 1},
    {"NulEndsTheRun",
     "1\0"s
     "2",
     1.0f, true, 1},
    {"WhitespaceInFrontSkipped", " \t\v\f\r7 ", 7.0f, true, 6},
    {"ExponentWithLeadingZeros", "1e0000000000000000000000005", 1e5f, true, 27},
    {"ZeroWithHugeExponent", "0e999999999", 0.0f, true, 11},

    // Incomplete or missing runs: 0, and the line's pairs end.
    {"ExponentWithoutDigits", "1e", 0.0f, false, Barhol},
    {"ExponentSignWithoutDigits", "1e+", 0.0f, false, Barhol},
    {"ExponentSignThenLetter", "1e-x", 0.0f, false, Barhol},
    {"LonePlus", "+", 0.0f, false, Barhol},
    {"LoneMinus", "-", 0.0f, false, Barhol},
    {"LonePoint", ".", 0.0f, false, Barhol},
    {"SignAndPoint", "+.", 0.0f, false, Barhol},
    {"PointThenExponent", ".e5", 0.0f, false, Barhol},
    {"ExponentOnly", "e5", 0.0f, false, Barhol},
    {"TwoSigns", "--1", 0.0f, false, Barhol},
    {"Word", "sok", 0.0f, false, Barhol},
    {"Infinity", "inf", 0.0f, false, Barhol},
    {"NotANumber", "nan", 0.0f, false, Barhol},
    {"Empty", "", 0.0f, false, Barhol},
    {"OnlyWhitespace", "  \t", 0.0f, false, Barhol},

    // Beyond the range: the largest float of the sign, and the pairs end.
    {"Overflow", "3.5e38", Max, false, Barhol},
    {"NegativeOverflow", "-1e39", -Max, false, Barhol},
    {"HugeExponent", "1e999999999", Max, false, Barhol},
    {"HugeNegativeExponent", "-1e99999999999999999999", -Max, false, Barhol},
    {"ManyDigitsOverflow", "1" + std::string(40, '0'), Max, false, Barhol},
    {"TieAboveMaxOverflows", MaxFelett, Max, false, Barhol},
    // Just below that tie the value rounds to the largest float: no overflow.
    {"JustBelowTieIsMax", "340282356779733661637539395458142568447", Max, true,
     39},
    {"MaxWritten", "3.4028235e38", Max, true, 12},

    // Too small: rounded to a subnormal or to zero, and the line reads on.
    {"Subnormal", "1e-40", 0x1.16c2p-133f, true, 5},
    {"SmallestSubnormal", "1e-45", Legkisebb, true, 5},
    {"NegativeSmallestSubnormal", "-1.4e-45", -Legkisebb, true, 8},
    {"LargestSubnormal", "1.1754942e-38", 0x1.fffffcp-127f, true, 13},
    {"UnderflowToZero", "1e-50", 0.0f, true, 5},
    {"NegativeUnderflowToZero", "-1e-50", -0.0f, true, 6},
    {"HugeNegativeExponentIsZero", "1e-999999999", 0.0f, true, 12},
    {"BelowHalfSmallestIsZero", "7e-46", 0.0f, true, 5},
    {"AboveHalfSmallest", "7.1e-46", Legkisebb, true, 7},
    {"HalfSmallestTieGoesToZero", FelLegkisebb, 0.0f, true,
     static_cast<int>(FelLegkisebb.size())},
    {"JustAboveHalfSmallest", FelLegkisebb + "1", Legkisebb, true,
     static_cast<int>(FelLegkisebb.size() + 1)},

    // Correct rounding: exact ties go to the even neighbour, and a digit far
    // behind a tie breaks it.
    {"TieToEvenDown", "16777217", 16777216.0f, true, 8},
    {"TieToEvenUp", "16777219", 16777220.0f, true, 8},
    {"TieBrokenFarBehind", "16777217.000000000000000000000000000001",
     16777218.0f, true, 39},
    {"FractionTie", "1.000000059604644775390625", 1.0f, true, 26},
    {"FractionTieBroken", "1.000000059604644775390625000000000001",
     0x1.000002p0f, true, 38},
    {"ShortDecimalDivided", "1234567e-10", 0x1.02e85p-13f, true, 11},
    {"ManyDigits", "123456789012345678901234567890", 0x1.8ee91p+96f, true, 30},
    {"ManyDigitsAfterPoint", "0.1000000000000000000000000000000000000001", 0.1f,
     true, 42},
    {"LeadingZeros", "00000000000000000000000000001.5", 1.5f, true, 31},
    {"FractionZerosThenExponent",
     "0.0000000000000000000000000000000000000000000000001e49", 1.0f, true, 54},
    {"ManyZerosThenExponent", "100000000000000000000000000000e-29", 1.0f, true,
     34},
};

INSTANTIATE_TEST_SUITE_P(Tabla, MennyisegOlvasTabla, testing::ValuesIn(Esetek),
                         [](const auto &i) { return i.param.nev; });

// Every row that is one word, and words of the usual kind and near it,
// taken whole as the block reader takes them: the word's own reading either
// leaves the word to MennyisegSzo or gives what that gives, the whole word
// taken.
std::vector<std::string> EgeszSzavak() {
  std::vector<std::string> szavak{
      "0",   "7",        "1.5",      "12.375",  "1234567",  "123456.7", ".5",
      "5.",  "0.000001", "0000.001", "9999999", "00000000", "12345678", "1.2.3",
      "1e2", "+1",       "-2.5",     "1,5",     "2kg",      "\x80",     ".",
      "..",  "1..",      "/1",       ":1",      "1.5/",     "12.:"};
  for (const MennyisegEset &e : Esetek)
    szavak.push_back(e.bemenet);
  return szavak;
}

TEST(MennyisegEgeszSzo, AWholeWordReadsAsTheRunDoes) {
  const std::vector<std::string> szavak = EgeszSzavak();
  int atvett = 0;
  for (const std::string &szo : szavak) {
    if (szo.empty() || szo.find_first_of(" \t\n\v\f\r") != std::string::npos)
      continue;
    SCOPED_TRACE(testing::PrintToString(szo));
    const std::string puffer = szo + std::string(8, 'x');
    float ertek = 12345.0f;
    if (!MennyisegEgeszSzo(puffer.data(), static_cast<int>(szo.size()),
                           puffer.data() + puffer.size(), ertek))
      continue;
    ++atvett;
    float elvart = 0.0f;
    const MennyisegOlvasas m =
        MennyisegSzo(szo.data(), szo.data() + szo.size(), elvart);
    EXPECT_TRUE(m.rendben);
    EXPECT_EQ(m.vege, szo.data() + szo.size());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ertek),
              std::bit_cast<std::uint32_t>(elvart));
  }
  // The word's own reading is the little-endian one's: elsewhere it leaves
  // every word to MennyisegSzo, which the loop above holds it to.
  if constexpr (std::endian::native == std::endian::little)
    EXPECT_GE(atvett, 12) << "too few words of the usual kind to say anything";
  else
    EXPECT_EQ(atvett, 0) << "a word read by the little-endian path";
}

// The same words checked from the block's digit masks, at every place of a
// block and with the block's bytes behind the word of either kind: taken
// exactly when the word's own reading takes them, with the same value.
TEST(RovidSzamBitekbol, TakesWhatTheWordsOwnReadingTakes) {
  if constexpr (std::endian::native != std::endian::little)
    GTEST_SKIP() << "the word's own reading is little-endian only";
  int atvett = 0;
  for (const std::string &szo : EgeszSzavak()) {
    if (szo.empty() || szo.size() > 8)
      continue;
    SCOPED_TRACE(testing::PrintToString(szo));
    for (char toltes : {'5', '.', 'x'})
      for (std::size_t hol = 0; hol + 8 <= BlokkHossz; hol += 7) {
        std::string blokk(BlokkHossz, toltes);
        blokk.replace(hol, szo.size(), szo);
        const JegyMaszk j = JegyMaszkokSkalar(blokk.data());
        const int n = static_cast<int>(szo.size());
        float elvart = 12345.0f;
        const bool vesz = MennyisegEgeszSzo(blokk.data() + hol, n,
                                            blokk.data() + BlokkHossz, elvart);
        RovidSzam r{};
        ASSERT_EQ(RovidSzamBitekbol(blokk.data() + hol, n, j.nemjegy >> hol,
                                    j.pont >> hol, r),
                  vesz)
            << "at " << hol << ", behind it " << toltes;
        if (!vesz)
          continue;
        ++atvett;
        EXPECT_EQ(r.vege, blokk.data() + hol + n);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r.Ertek()),
                  std::bit_cast<std::uint32_t>(elvart));
      }
  }
  EXPECT_GE(atvett, 12 * 3 * 9) << "too few words of the usual kind";
}

TEST(MennyisegOlvas, StopsAtTheEndItIsGiven) {
  const std::string s = "12345 1e5";
  float ertek = 0.0f;
  MennyisegOlvasas m = MennyisegOlvas(s.data(), s.data() + 3, ertek);
  EXPECT_EQ(ertek, 123.0f);
  EXPECT_TRUE(m.rendben);
  EXPECT_EQ(m.vege, s.data() + 3);

  // "1e" at the end it is given is an exponent mark without digits.
  m = MennyisegOlvas(s.data() + 6, s.data() + 8, ertek);
  EXPECT_EQ(ertek, 0.0f);
  EXPECT_FALSE(m.rendben);
}

// The usual quantity, at most 7 digits m with t <= 7 of them after the
// point, is read as float(double(m) * 10^-t), 10^-t the nearest double,
// rather than by a division. That product rounds to the float nearest to
// m / 10^t for every such m and t; checked here for all of them.
//
// The check is exact, in integers: a float f = F * 2^-k (F an integer) is
// the nearest to m / 10^t exactly when |m * 2^k - F * 10^t| is below half
// of 10^t, that is |2m * 2^k - 2F * 10^t| < 10^t. A tie cannot occur: it
// would need a 25-bit odd numerator dividing m, and m < 10^7 < 2^24. With
// F < 2^24 and 10^t < 2^24, 2F * 10^t stays below 2^49; 2m * 2^k (k <= 48:
// the smallest nonzero value, 10^-7, lies above 2^-24) is compared in 64
// bits where it fits them, and where it does not, it lies so far above that
// f is not the nearest. No 128-bit type is needed, which 32-bit systems lack.
//
// The table checked is the reader's own (Mennyiseg.h), one power for every
// count of places the short reading takes.
TEST(MennyisegRovidUt, ProductWithNearestPowerRoundsLikeTheQuotient) {
  // Under an emulator every seventh m: all 80 million would take minutes
  // for each processor CI runs there.
  constexpr std::uint32_t Lepes = Emulatorban ? 7 : 1;
  static_assert(std::size(TizedHatvany) == 8);
  std::size_t hibas = 0;
  for (int t = 0; t <= 7; ++t) {
    std::uint64_t tiz_t = 1;
    for (int i = 0; i < t; ++i)
      tiz_t *= 10;
    for (std::uint32_t m = 0; m < 10000000; m += Lepes) {
      const float f =
          static_cast<float>(static_cast<double>(m) * TizedHatvany[t]);
      // f = F * 2^-k with F < 2^24: frexp gives f = g * 2^e, g in [0.5, 1).
      int e = 0;
      const float g = std::frexp(f, &e);
      const int k = 24 - e;
      const auto F = static_cast<std::uint64_t>(std::ldexp(g, 24));
      bool jo;
      if (m == 0) {
        jo = f == 0.0f;
      } else if (std::bit_width(m) + k + 1 > 63) {
        jo = false; // 2m * 2^k >= 2^63, far above 2F * 10^t + 10^t
      } else {
        const std::uint64_t bal = std::uint64_t{m} << (k + 1);
        const std::uint64_t jobb = (F * tiz_t) << 1;
        const std::uint64_t kulonbseg = bal > jobb ? bal - jobb : jobb - bal;
        jo = kulonbseg < tiz_t;
      }
      if (!jo && ++hibas <= 10)
        ADD_FAILURE() << m << " / 10^" << t << " read as " << std::hexfloat
                      << f;
    }
  }
  EXPECT_EQ(hibas, 0u);
}

} // namespace
