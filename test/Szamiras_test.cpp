// Writing a quantity in the report's number format.

#include "Szamiras.h"
#include "TesztSeged.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr float Vegtelen = std::numeric_limits<float>::infinity();
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// The variable that sets the digits of the exponent.
const std::string Kitevo = "PRINTF_EXPONENT_DIGITS";

// What SzamIr writes for x, checked to stay within SzamIrasHossz: it may
// write behind the end it returns, but not beyond its room.
std::string Irva(float x) {
  char puffer[SzamIrasHossz + 8];
  std::memset(puffer, '#', sizeof puffer);
  char *vege = SzamIr(puffer, x, KitevoJegyek());
  EXPECT_LE(vege - puffer, static_cast<std::ptrdiff_t>(SzamIrasHossz));
  for (std::size_t i = SzamIrasHossz; i < sizeof puffer; ++i)
    EXPECT_EQ(puffer[i], '#') << "wrote past its room";
  return std::string(puffer, vege);
}

struct SzamEset {
  const char *nev;
  float x;
  const char *harom; // three exponent digits, the usual
  const char *ket;   // two, under PRINTF_EXPONENT_DIGITS=2
};

void PrintTo(const SzamEset &e, std::ostream *os) { *os << e.nev; }

class SzamIrTabla : public testing::TestWithParam<SzamEset> {};

TEST_P(SzamIrTabla, ThreeExponentDigits) {
  KornyezetiValtozo k(Kitevo, std::nullopt);
  EXPECT_EQ(Irva(GetParam().x), GetParam().harom);
}

TEST_P(SzamIrTabla, TwoExponentDigits) {
  KornyezetiValtozo k(Kitevo, "2");
  EXPECT_EQ(Irva(GetParam().x), GetParam().ket);
}

const SzamEset Esetek[] = {
    // The examples of the report's description.
    {"ThreeAndHalf", 3.5f, "3.5", "3.5"},
    {"Hundred", 100.0f, "100", "100"},
    {"PointOne", 0.1f, "0.1", "0.1"},
    {"Million", 1e6f, "1e+006", "1e+06"},
    {"MillionAndHalf", 1.5e6f, "1.5e+006", "1.5e+06"},
    {"HundredThousandth", 1e-5f, "1e-005", "1e-05"},

    {"Zero", 0.0f, "0", "0"},
    {"One", 1.0f, "1", "1"},
    {"Ten", 10.0f, "10", "10"},
    {"Fraction", 12.5f, "12.5", "12.5"},
    {"Negative", -2.5f, "-2.5", "-2.5"},
    {"NegativeMillion", -1e6f, "-1e+006", "-1e+06"},
    {"ExponentFormWithDigits", 1.2e-5f, "1.2e-005", "1.2e-05"},
    {"SixDigits", 123456.0f, "123456", "123456"},
    {"SevenDigits", 1234567.0f, "1.23457e+006", "1.23457e+06"},
    {"LargestPlain", 999999.0f, "999999", "999999"},
    {"SmallPlain", 0.00012345678f, "0.000123457", "0.000123457"},

    // The form follows the rounded value: the stored 0.0001 lies below
    // 10^-4 but rounds to it, 999999.5 rounds to a million.
    {"RoundsDownBelowMillion", 999999.4375f, "999999", "999999"},
    {"TieRoundsUpToMillion", 999999.5f, "1e+006", "1e+06"},
    {"TenThousandthStaysPlain", 1e-4f, "0.0001", "0.0001"},
    {"FloatBelowTenThousandthStaysPlain", 0x1.a36e2cp-14f, "0.0001", "0.0001"},
    {"BelowTenThousandth", 0x1.a36e06p-14f, "9.99999e-005", "9.99999e-05"},
    {"RoundsUpToTen", 9.999996f, "10", "10"},
    {"RoundsUpToHundredThousand", 99999.953125f, "100000", "100000"},

    // Exact ties at the sixth digit go to the even digit.
    {"TieToEvenDown", 999998.5f, "999998", "999998"},
    {"TieToEvenDownPlain", 100000.5f, "100000", "100000"},
    {"TieToEvenUpPlain", 100001.5f, "100002", "100002"},
    {"TieToEvenDownExponent", 1234565.0f, "1.23456e+006", "1.23456e+06"},
    {"TieToEvenUpExponent", 1234575.0f, "1.23458e+006", "1.23458e+06"},
    {"FractionTieDown", 1.015625f, "1.01562", "1.01562"},
    {"FractionTieUp", 1.046875f, "1.04688", "1.04688"},
    {"SmallFractionTie", 0.03515625f, "0.0351562", "0.0351562"},

    {"PowerOfTwo", 0x1p-20f, "9.53674e-007", "9.53674e-07"},
    {"ThreeDigitExponent", 1e38f, "1e+038", "1e+38"},
    {"FloatMax", FLT_MAX, "3.40282e+038", "3.40282e+38"},
    {"NegativeFloatMax", -FLT_MAX, "-3.40282e+038", "-3.40282e+38"},
    {"SmallestNormal", FLT_MIN, "1.17549e-038", "1.17549e-38"},
    {"LargestSubnormal", 0x1.fffffcp-127f, "1.17549e-038", "1.17549e-38"},
    {"Subnormal", 0x1.16c2p-133f, "9.99995e-041", "9.99995e-41"},
    {"FewBitSubnormal", 0x1.4p-147f, "7.00649e-045", "7.00649e-45"},
    {"SmallestSubnormal", std::numeric_limits<float>::denorm_min(),
     "1.4013e-045", "1.4013e-45"},

    {"Infinity", Vegtelen, "inf", "inf"},
    {"NegativeInfinity", -Vegtelen, "-inf", "-inf"},
    {"NaN", Nan, "nan", "nan"},
    {"NaNWithSignBit", -Nan, "nan", "nan"},
};

INSTANTIATE_TEST_SUITE_P(Tabla, SzamIrTabla, testing::ValuesIn(Esetek),
                         [](const auto &i) { return i.param.nev; });

TEST(SzamIr, NaNOfInfinitiesWithOppositeSignsIsUnsigned) {
  volatile float a = Vegtelen;
  volatile float b = -Vegtelen;
  float nan = a + b;
  ASSERT_TRUE(std::isnan(nan));
  EXPECT_EQ(Irva(nan), "nan");
}

// Only the first character of PRINTF_EXPONENT_DIGITS counts: 0, 1 or 2 make
// the exponent two digits at least; anything else, or nothing, three.
// KitevoJegyek reads the variable each time it is called (the program calls
// it once; Irva here calls it for every number): each row first writes a
// number under the opposite setting, so that a row cannot pass on a setting
// left from the row before.
struct KornyezetEset {
  const char *nev;
  std::optional<std::string> ertek;
  bool ket; // two exponent digits
};

void PrintTo(const KornyezetEset &e, std::ostream *os) { *os << e.nev; }

class SzamIrKornyezet : public testing::TestWithParam<KornyezetEset> {};

TEST_P(SzamIrKornyezet, ExponentDigits) {
  const KornyezetEset &e = GetParam();
  {
    KornyezetiValtozo elotte(Kitevo, e.ket ? "3" : "2");
    EXPECT_EQ(Irva(1e6f), e.ket ? "1e+006" : "1e+06");
  }
  KornyezetiValtozo k(Kitevo, e.ertek);
  EXPECT_EQ(Irva(1e-5f), e.ket ? "1e-05" : "1e-005");
  EXPECT_EQ(Irva(1e38f), e.ket ? "1e+38" : "1e+038");
  EXPECT_EQ(Irva(std::numeric_limits<float>::denorm_min()),
            e.ket ? "1.4013e-45" : "1.4013e-045");
}

const KornyezetEset KornyezetEsetek[] = {
    {"Unset", std::nullopt, false},
    {"Empty", "", false},
    {"Zero", "0", true},
    {"One", "1", true},
    {"Two", "2", true},
    {"TwoAndMore", "2x", true},
    {"Ten", "10", true},
    {"Twenty", "20", true},
    {"TwentyOne", "21", true},
    {"ZeroTwo", "02", true},
    {"Three", "3", false},
    {"Nine", "9", false},
    {"Letter", "x", false},
    {"LetterThenTwo", "x2", false},
    {"BlankThenTwo", " 2", false},
    {"MinusTwo", "-2", false},
};

INSTANTIATE_TEST_SUITE_P(Tabla, SzamIrKornyezet,
                         testing::ValuesIn(KornyezetEsetek),
                         [](const auto &i) { return i.param.nev; });

} // namespace
