// The fast quantity reader and number writer against the plain references,
// over millions of generated inputs from a fixed seed: short decimals,
// printed floats, decimals at and next to the midpoints between floats,
// subnormals, the ends of the float range, long digit strings, absurd
// exponents and malformed runs for the reader; every class of bit pattern,
// short decimals, exact 6-digit ties, subnormals, powers of ten and the
// edges of the plain form for the writer.
#include "Futtatas.h"
#include "Mennyiseg.h"
#include "Referencia.h"
#include "Szamiras.h"
#include "TesztSeged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Sanitizers and unoptimised builds make every input many times slower;
// they get a fraction of the inputs so that the suite stays seconds long.
// So does a build for another processor run under an emulator, where the
// whole check would take minutes for each of the processors CI runs; the
// same generators give the same first inputs there.
constexpr std::size_t Oszto = LassuEpites ? 4 : Emulatorban ? 8 : 1;

constexpr std::size_t Db(std::size_t n) { return n / Oszto; }

// Every test draws from its own generator with a fixed seed, so a failure
// comes back on every run.
std::mt19937_64 Veletlen(std::uint64_t mag) { return std::mt19937_64(mag); }

std::uint32_t Bitek(float f) { return std::bit_cast<std::uint32_t>(f); }
float Float(std::uint32_t b) { return std::bit_cast<float>(b); }

// An input as it can be read in a failure message: bytes outside printable
// ASCII escaped, a long one cut short with its length told.
std::string Lathato(std::string_view s) {
  std::string r = "\"";
  const std::size_t n = std::min<std::size_t>(s.size(), 80);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = s[i];
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c >= 32 && c < 127) {
      r += static_cast<char>(c);
    } else {
      char h[8];
      std::snprintf(h, sizeof h, "\\x%02x", c);
      r += h;
    }
  }
  r += '"';
  if (s.size() > n)
    r += "... (" + std::to_string(s.size()) + " bytes)";
  return r;
}

std::string FloatLeiras(float f) {
  char b[80];
  std::snprintf(b, sizeof b, "%.9g (bits 0x%08x)", static_cast<double>(f),
                static_cast<unsigned>(Bitek(f)));
  return b;
}

// The exact decimal value of d in scientific form, trailing zeros dropped.
std::string Pontos(double d) {
  int kettes = 0;
  std::frexp(d, &kettes);
  // d is a 53-bit integer times 2^(kettes - 53): it has that many binary
  // places after the point when kettes < 53, and as many decimal ones, all
  // written in scientific form but the leading zeros of a small value.
  const int tizes =
      d == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(d))));
  const int pontossag = std::max(0, std::max(0, 53 - kettes) + tizes + 2);
  std::vector<char> b(pontossag + 32);
  std::snprintf(b.data(), b.size(), "%.*e", pontossag, d);
  std::string s = b.data();
  const std::size_t e = s.find('e');
  std::size_t v = e;
  while (v > 1 && s[v - 1] == '0')
    --v;
  if (s[v - 1] == '.')
    --v;
  s.erase(v, e - v);
  if (std::strtod(s.c_str(), nullptr) != d)
    throw std::logic_error("not the exact value: " + s);
  return s;
}

// Counts the inputs on which the fast code and a reference differ, and
// describes the first few in full.
class Elteresek {
public:
  void Jelez(const std::string &leiras) {
    if (db < 10)
      ADD_FAILURE() << leiras;
    ++db;
  }
  void Probalt() { ++osszes; }
  void Vegul() const {
    EXPECT_EQ(db, 0u) << db << " of " << osszes << " inputs differ";
    EXPECT_GT(osszes, 0u);
  }

protected:
  std::size_t db = 0;
  std::size_t osszes = 0;
};

// Reads inputs with MennyisegOlvas and with the reference. Each input is
// followed in memory by bytes that would continue a number ("7", "e5", ...)
// but lie past the end the reader is given: it must not look at them.
class OlvasasProba {
public:
  void Proba(std::string_view s) {
    static constexpr const char *Utana[] = {"", "7", "e5", ".5", "0", "e"};
    puffer.assign(s);
    puffer += Utana[elteres_db++ % std::size(Utana)];
    float ertek = -12345.0f; // must be overwritten
    const MennyisegOlvasas o =
        MennyisegOlvas(puffer.data(), puffer.data() + s.size(), ertek);
    const ReferenciaOlvasas r = ReferenciaMennyiseg(s);
    e.Probalt();
    const std::size_t hossz = o.vege - puffer.data();
    if (Bitek(ertek) != Bitek(r.ertek) || hossz != r.hossz ||
        o.rendben != r.rendben)
      e.Jelez("input " + Lathato(s) + "\n  fast:      " + FloatLeiras(ertek) +
              ", taken " + std::to_string(hossz) + ", ok " +
              std::to_string(o.rendben) +
              "\n  reference: " + FloatLeiras(r.ertek) + ", taken " +
              std::to_string(r.hossz) + ", ok " + std::to_string(r.rendben));
  }
  void Proba(const char *s) { Proba(std::string_view(s)); }
  void Vegul() const { e.Vegul(); }

protected:
  Elteresek e;
  std::string puffer;
  std::size_t elteres_db = 0;
};

// Writes floats with SzamIr and with the reference, which pads the exponent
// to kitevo_jegyek digits as the environment set by the caller asks; SzamIr
// must also stay inside SzamIrasHossz bytes.
class IrasProba {
public:
  explicit IrasProba(int kitevo_jegyek) : kitevo_jegyek(kitevo_jegyek) {}
  void Proba(float x) {
    constexpr char Orszem = '\x5a';
    char b[SzamIrasHossz + 8];
    std::memset(b, Orszem, sizeof b);
    const char *v = SzamIr(b, x, kitevo_jegyek);
    char r[ReferenciaSzamHossz];
    const std::size_t rh = ReferenciaSzamIr(r, x, kitevo_jegyek);
    e.Probalt();
    const std::size_t h = v - b;
    const bool bent =
        h <= SzamIrasHossz && std::all_of(b + SzamIrasHossz, b + sizeof b,
                                          [](char c) { return c == Orszem; });
    if (!bent || std::string_view(b, h) != std::string_view(r, rh))
      e.Jelez("value " + FloatLeiras(x) + " with " +
              std::to_string(kitevo_jegyek) +
              " exponent digits\n  fast:      " +
              Lathato(std::string_view(b, std::min(h, sizeof b))) +
              (bent ? "" : " (beyond its room)") +
              "\n  reference: " + Lathato(std::string_view(r, rh)));
  }
  void Vegul() const { e.Vegul(); }

protected:
  int kitevo_jegyek;
  Elteresek e;
};

// Checks every value with the exponent's digits at three (the variable not
// set) and at two (set to 2).
void IrasEllenoriz(const std::vector<float> &ertekek) {
  for (bool ket : {false, true}) {
    SCOPED_TRACE(ket ? "PRINTF_EXPONENT_DIGITS=2"
                     : "PRINTF_EXPONENT_DIGITS unset");
    KornyezetiValtozo k("PRINTF_EXPONENT_DIGITS",
                        ket ? std::optional<std::string>("2") : std::nullopt);
    IrasProba p(ket ? 2 : 3);
    for (float x : ertekek)
      p.Proba(x);
    p.Vegul();
  }
}

// A uniformly drawn bit pattern that is a finite float.
float VeletlenVeges(std::mt19937_64 &g) {
  for (;;) {
    const float f = Float(static_cast<std::uint32_t>(g()));
    if (std::isfinite(f))
      return f;
  }
}

// A float of an everyday size, 1e-8 to 1e12, of either sign.
float VeletlenHetkoznapi(std::mt19937_64 &g) {
  std::uniform_real_distribution<double> kitevo(-8.0, 12.0);
  const double d = std::pow(10.0, kitevo(g));
  return static_cast<float>(g() & 1 ? -d : d);
}

std::string Jegyek(std::mt19937_64 &g, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i)
    s += static_cast<char>('0' + g() % 10);
  return s;
}

std::string Elojel(std::mt19937_64 &g) {
  switch (g() % 3) {
  case 0:
    return "";
  case 1:
    return "+";
  default:
    return "-";
  }
}

std::string Printf(const char *forma, double d) {
  char b[512];
  std::snprintf(b, sizeof b, forma, d);
  return b;
}

// ---------------------------------------------------------------- reader

TEST(MennyisegKereszt, RovidTizedesekAzEgyszeruUtonEsAzonTul) {
  // Up to ten digits, the point anywhere or nowhere, small exponents: the
  // exact short path and the first inputs beyond it.
  auto g = Veletlen(1);
  static constexpr const char *Elotte[] = {"", "", "", " ", "\t", " \r\v\f\n "};
  static constexpr const char *Utana[] = {"",   "",  "",  " 3", "kg", "x",
                                          ",5", ".", "e", "E+", "-1", ".5"};
  OlvasasProba p;
  for (std::size_t i = 0; i < Db(600000); ++i) {
    std::string s = Elotte[g() % std::size(Elotte)] + Elojel(g);
    const std::size_t n = 1 + g() % 10;
    std::string jegyek = Jegyek(g, n);
    const std::size_t pont = g() % (n + 3);
    if (pont <= n)
      jegyek.insert(pont, ".");
    s += jegyek;
    if (g() % 3 == 0) {
      s += g() & 1 ? 'e' : 'E';
      s += Elojel(g);
      const int k = static_cast<int>(g() % 16);
      s += (g() % 8 == 0 ? "0" : "") + std::to_string(k);
    }
    s += Utana[g() % std::size(Utana)];
    p.Proba(s);
  }
  p.Vegul();
}

TEST(MennyisegKereszt, KiirtFloatokVisszaolvasva) {
  // Floats of every size printed the usual ways: shortest-ish (%.6g to
  // %.9g), scientific, and 17 digits that lie off the float.
  auto g = Veletlen(2);
  static constexpr const char *Formak[] = {"%.6g",  "%.7g", "%.8g", "%.9g",
                                           "%.17g", "%.9e", "%.3e"};
  OlvasasProba p;
  for (std::size_t i = 0; i < Db(120000); ++i) {
    const float x = i % 2 ? VeletlenVeges(g) : VeletlenHetkoznapi(g);
    for (const char *forma : Formak)
      p.Proba(Printf(forma, x));
    if (std::fabs(x) < 1e20f)
      p.Proba(Printf("%.12f", x));
  }
  p.Vegul();
}

// Decimals at and beside the midpoint of x and the next float above it: the
// midpoint written out exactly (a tie, which goes to the even neighbour),
// the doubles just below and above it, the midpoint with a far-away
// nonzero digit appended, and the midpoint rounded to 6 to 9 digits.
void KozepProbak(OlvasasProba &p, float x, bool negativ) {
  const float y = std::nextafter(x, INFINITY);
  if (!std::isfinite(y))
    return;
  const double kozep = (static_cast<double>(x) + static_cast<double>(y)) / 2;
  const std::string jel = negativ ? "-" : "";
  const std::string pontos = Pontos(kozep);
  p.Proba(jel + pontos);
  p.Proba(jel + Pontos(std::nextafter(kozep, 0.0)));
  p.Proba(jel + Pontos(std::nextafter(kozep, INFINITY)));
  const std::size_t e = pontos.find('e');
  p.Proba(jel + pontos.substr(0, e) + (pontos.find('.') < e ? "" : ".") +
          "00000000000000000000000000000001" + pontos.substr(e));
  for (const char *forma : {"%.5e", "%.6e", "%.7e", "%.8e"})
    p.Proba(jel + Printf(forma, kozep));
}

TEST(MennyisegKereszt, KozepekKozott) {
  auto g = Veletlen(3);
  OlvasasProba p;
  for (std::size_t i = 0; i < Db(80000); ++i) {
    float x = std::fabs(i % 2 ? VeletlenVeges(g) : VeletlenHetkoznapi(g));
    KozepProbak(p, x, g() & 1);
  }
  p.Vegul();
}

TEST(MennyisegKereszt, SzubnormalisokEsAlulcsordulas) {
  if (ReferenciaPontatlanSzelen != nullptr)
    GTEST_SKIP() << ReferenciaPontatlanSzelen;
  auto g = Veletlen(4);
  OlvasasProba p;
  // Below, across and just above the smallest normal float.
  for (std::size_t i = 0; i < Db(40000); ++i) {
    const float x = Float(static_cast<std::uint32_t>(g() % 0x00810000));
    KozepProbak(p, x, g() & 1);
    p.Proba(Printf("%.9g", x));
    p.Proba(Printf("%.17g", -x));
  }
  // The smallest subnormal 2^-149, half of it (a tie that goes to zero),
  // the ties between the first subnormals and between the largest
  // subnormal and the smallest normal, and decimals far below.
  const double fel = std::ldexp(1.0, -150);
  for (double d :
       {fel, 2 * fel, 3 * fel, 5 * fel, static_cast<double>(FLT_MIN) - fel,
        static_cast<double>(FLT_MIN)}) {
    for (const std::string &s : {Pontos(d), Pontos(std::nextafter(d, 0.0)),
                                 Pontos(std::nextafter(d, 1.0)),
                                 Printf("%.9g", d), Printf("%.17g", d)}) {
      p.Proba(s);
      p.Proba("-" + s);
    }
  }
  for (const char *s :
       {"1e-45", "1.4e-45", "1.401298e-45", "7e-46", "7.1e-46", "7.006e-46",
        "1e-46", "-1e-46", "1e-50", "-1e-50", "1e-39", "1.17549435e-38",
        "1.1754942e-38", "1.17549421e-38", "0.1e-44",
        "0.00000000000000000000"
        "0000000000000000000000001",
        "0.000000000000000000000000000000000000000000000700649232162408535",
        "-0.0000000000000000000000000000000000000000000007006492321624085354"})
    p.Proba(s);
  p.Vegul();
}

TEST(MennyisegKereszt, ATartomanyTeteje) {
  auto g = Veletlen(5);
  OlvasasProba p;
  // The largest floats and the decimals between them.
  for (std::size_t i = 0; i < Db(20000); ++i) {
    const float x =
        Float(0x7f7fffff - static_cast<std::uint32_t>(g() % 0x40000));
    KozepProbak(p, x, g() & 1);
    p.Proba(Printf("%.9g", x));
  }
  // FLT_MAX plus half an ulp is the overflow threshold: a tie whose even
  // neighbour is beyond the range, so it overflows, as does everything
  // above it; just below it reads as FLT_MAX.
  const double kuszob = std::ldexp(static_cast<double>((1 << 25) - 1), 103);
  for (double d : {static_cast<double>(FLT_MAX), kuszob}) {
    for (const std::string &s :
         {Pontos(d), Pontos(std::nextafter(d, 0.0)),
          Pontos(std::nextafter(d, INFINITY)), Printf("%.9g", d),
          Printf("%.17g", d), Printf("%.0f", d)}) {
      p.Proba(s);
      p.Proba("-" + s);
      p.Proba("+" + s + " 1");
    }
  }
  for (const char *s :
       {"3.4028235e38", "3.40282356e38", "3.40282357e38", "3.4028236e38",
        "3.5e38", "1e38", "1e39", "-1e39", "10e38", "0.34028236e39",
        "340282356779733661637539395458142568447",
        "340282356779733661637539395458142568448",
        "99999999999999999999999999999999999999999", "-1e39kg", "1e39 2"})
    p.Proba(s);
  p.Vegul();
}

TEST(MennyisegKereszt, HosszuJegysorok) {
  // 20 to 60 significant digits wrapped in up to 30 leading and trailing
  // zeros, the point anywhere, exponents up to 90 either way.
  auto g = Veletlen(6);
  OlvasasProba p;
  for (std::size_t i = 0; i < Db(100000); ++i) {
    std::string jegyek = std::string(g() % 31, '0') + Jegyek(g, 20 + g() % 41) +
                         std::string(g() % 31, '0');
    const std::size_t pont = g() % (jegyek.size() + 4);
    if (pont <= jegyek.size())
      jegyek.insert(pont, ".");
    std::string s = Elojel(g) + jegyek;
    if (g() % 3 != 0)
      s += (g() & 1 ? "e" : "E") + Elojel(g) + std::to_string(g() % 91);
    p.Proba(s);
  }
  p.Vegul();
}

TEST(MennyisegKereszt, SzelsosegesHosszuSzamok) {
  if (ReferenciaPontatlanSzelen != nullptr)
    GTEST_SKIP() << ReferenciaPontatlanSzelen;
  // Digit strings far longer than any exponent a float needs, with
  // exponents that bring them back into range, or not: the digit count and
  // the written exponent must be weighed against each other whole.
  OlvasasProba p;
  const std::string millio(1000000, '0');
  const std::string szazezer(100000, '0');
  for (const std::string &s : {
           "1" + millio + "e-1000000",       // 1
           "1" + millio + "e-1000050",       // 1e-50: zero
           "1" + millio + "e-999962",        // 1e38
           "1" + millio + "e-999961",        // 1e39: beyond the range
           "0." + millio + "1e1000001",      // 1
           "0." + millio + "1e1000040",      // 1e39: beyond the range
           "0." + millio + "1e1000039",      // 1e38
           "0." + millio + "1e999950",       // 1e-50: zero
           "1" + szazezer + "e-100000",      // 1
           "1" + szazezer + "e-100050",      // zero
           "0." + szazezer + "1e100041",     // beyond the range
           "-0." + szazezer + "1e100001",    // -1
           "1.5e" + millio + "1",            // beyond the range
           "1.5e-" + millio + "1",           // zero
           "0e" + millio + "99",             // zero
           "-" + millio + "e99999999999999", // -0
           std::string("1e000000000000000000000000000000038"), // 1e38
       })
    p.Proba(s);
  p.Vegul();
}

TEST(MennyisegKereszt, SzelsosegesKitevok) {
  OlvasasProba p;
  for (const char *m : {"1", "0", "-0", "9.99", "0.0001", "123456789", "100000",
                        ".5", "5.", "-2.5"})
    for (const char *k : {"e0",
                          "e+0",
                          "e-0",
                          "E5",
                          "E-5",
                          "e10",
                          "e-10",
                          "e11",
                          "e-11",
                          "e38",
                          "e39",
                          "e-38",
                          "e-45",
                          "e-46",
                          "e-50",
                          "e99999",
                          "e-99999",
                          "e100000",
                          "e-100000",
                          "e100001",
                          "e-100001",
                          "e2147483647",
                          "e2147483648",
                          "e-2147483648",
                          "e-2147483649",
                          "e4294967296",
                          "e-4294967297",
                          "e99999999999999999999",
                          "e-99999999999999999999",
                          "e0000000000000000000000038",
                          "e-0000000000000000000000046"})
      p.Proba(std::string(m) + k);
  p.Vegul();
}

TEST(MennyisegKereszt, HibasEsCsonkaFutamok) {
  OlvasasProba p;
  for (const char *s : {"",
                        " ",
                        "\t\r\v\f\n",
                        "+",
                        "-",
                        ".",
                        "+.",
                        "-.",
                        "..",
                        "e5",
                        "E5",
                        ".e5",
                        "+.e5",
                        "+e5",
                        "-E",
                        "1e",
                        "1E",
                        "1e+",
                        "1e-",
                        "1e+x",
                        "1E-kg",
                        "1.e",
                        "1.2.3",
                        "1..2",
                        "--1",
                        "++1",
                        "+-1",
                        "-+1",
                        "1e5e5",
                        "1e5.5",
                        "1e+-5",
                        "1ee5",
                        "1e 5",
                        "1.e5",
                        ".5e-3",
                        "0x1p3",
                        "0x10",
                        "inf",
                        "-inf",
                        "nan",
                        "INF",
                        "infinity",
                        "1,5",
                        ",5",
                        "2kg",
                        "1 2",
                        "- 1",
                        "+ 1",
                        "\x1a"
                        "1",
                        "\xff"
                        "1",
                        "1\xff",
                        "1e\xff",
                        "\xc3\xa9"
                        "5",
                        "  -",
                        "\t+.",
                        "0",
                        "00",
                        "-0",
                        "+0.",
                        "-.0",
                        "0e0",
                        "-0e-0",
                        "5e",
                        "5e+",
                        "5.e-"})
    p.Proba(s);
  p.Proba(std::string_view("1\0002", 3));
  p.Proba(std::string_view("\0001", 2));

  // Short random strings over the pattern's own characters, a separator
  // and two that end a run.
  auto g = Veletlen(8);
  static constexpr char Betuk[] = "0123456789011..++--eeEE \tx,";
  for (std::size_t i = 0; i < Db(500000); ++i) {
    std::string s;
    for (std::size_t n = g() % 13; n > 0; --n)
      s += Betuk[g() % (sizeof Betuk - 1)];
    p.Proba(s);
  }
  p.Vegul();
}

// ---------------------------------------------------------------- writer

TEST(SzamIrasKereszt, VeletlenBitmintak) {
  // Every class: zeros, subnormals, normals, infinities, NaNs of both signs.
  auto g = Veletlen(11);
  std::vector<float> v;
  for (std::size_t i = 0; i < Db(800000); ++i)
    v.push_back(Float(static_cast<std::uint32_t>(g())));
  for (std::uint32_t b : {0x00000000u, 0x80000000u, 0x7f800000u, 0xff800000u,
                          0x7fc00000u, 0xffc00000u, 0x7f800001u, 0xffffffffu})
    v.push_back(Float(b));
  IrasEllenoriz(v);
}

TEST(SzamIrasKereszt, RovidTizedesErtekek) {
  // What sales files hold: 1 to 7 significant digits, from 1e-45 to 1e38.
  auto g = Veletlen(12);
  std::vector<float> v;
  for (std::size_t i = 0; i < Db(250000); ++i) {
    const std::string s = Elojel(g) + Jegyek(g, 1 + g() % 7) + "e" +
                          std::to_string(static_cast<int>(g() % 85) - 46);
    v.push_back(ReferenciaMennyiseg(s).ertek);
    v.push_back(static_cast<float>(static_cast<int>(g() % 2000001) - 1000000) /
                1000.0f);
  }
  IrasEllenoriz(v);
}

TEST(SzamIrasKereszt, HatJegyesHoltversenyek) {
  // Floats whose exact value has 7 significant digits, the last a 5: a tie
  // at 6 digits that goes to the even digit. Such a value is D * 10^s with
  // D a 7-digit number ending in 5; for s < 0 D must hold 5^-s, and the
  // value is q * 2^s for an odd q; for s = 1 it must stay below 2^24.
  auto g = Veletlen(13);
  std::vector<float> v;
  for (std::size_t i = 0; i < Db(150000); ++i) {
    const int s = static_cast<int>(g() % 11) - 9;
    const int t = std::max(1, -s);
    std::uint32_t otodik = 1;
    for (int j = 0; j < t; ++j)
      otodik *= 5;
    // D = q * 5^t lies in [10^6, 10^7), and below 2^24 / 5 when s = 1.
    const std::uint32_t felso = (s == 1 ? 3355443u : 9999999u) / otodik;
    const std::uint32_t also = (1000000u + otodik - 1) / otodik;
    const std::uint32_t q =
        (also + static_cast<std::uint32_t>(g() % (felso - also + 1))) | 1u;
    if (q > felso)
      continue;
    const double d = s < 0    ? std::ldexp(static_cast<double>(q), s)
                     : s == 0 ? 5.0 * q
                              : 50.0 * q;
    const float x = static_cast<float>(g() & 1 ? -d : d);
    ASSERT_EQ(static_cast<double>(std::fabs(x)), d) << "not exact: " << d;
    v.push_back(x);
    v.push_back(std::nextafter(x, 0.0f));
    v.push_back(std::nextafter(x, 2 * x));
  }
  IrasEllenoriz(v);
}

TEST(SzamIrasKereszt, Szubnormalisok) {
  // The first and the last 64Ki subnormals, into the normals, and random ones.
  auto g = Veletlen(14);
  std::vector<float> v;
  for (std::uint32_t b = 1; b <= 0x10000; ++b)
    v.push_back(Float(b));
  for (std::uint32_t b = 0x007f0000; b <= 0x00810000; ++b)
    v.push_back(Float(b | 0x80000000u));
  for (std::size_t i = 0; i < Db(200000); ++i)
    v.push_back(Float(static_cast<std::uint32_t>(g() % 0x00800000) |
                      (g() & 1 ? 0x80000000u : 0u)));
  IrasEllenoriz(v);
}

// Up to n floats either side of x, and x itself.
void Szomszedok(std::vector<float> &v, float x, std::uint32_t n) {
  const std::uint32_t b = Bitek(x);
  for (std::uint32_t i = b - std::min(b & 0x7fffffffu, n); i <= b + n; ++i) {
    const float y = Float(i);
    if (std::isfinite(y))
      v.push_back(y);
  }
}

TEST(SzamIrasKereszt, TizHatvanyokEsSzomszedaik) {
  // Each power of ten, and the values that round up to it at 6 digits.
  std::vector<float> v;
  for (int k = -45; k <= 38; ++k)
    for (const char *m : {"1", "9.999995", "9.99999", "5"}) {
      std::string s = m;
      s += 'e';
      s += std::to_string(k);
      const float x = ReferenciaMennyiseg(s).ertek;
      Szomszedok(v, x, 64);
      Szomszedok(v, -x, 64);
    }
  IrasEllenoriz(v);
}

TEST(SzamIrasKereszt, SimaEsKitevosAlakHatara) {
  // A value that rounds to 0.0001 or more is plain, below it exponent form;
  // one that rounds to 1e6 or more is in exponent form. The floats right
  // around each edge, and around the edges of the plain form's digit count.
  std::vector<float> v;
  for (float x : {1e-5f, 9.999995e-6f, 1e-4f, 9.999995e-5f, 99999.95f, 1e5f,
                  999999.5f, 999999.4f, 1e6f, 1.0f, 9.999995f}) {
    Szomszedok(v, x, 5000);
    Szomszedok(v, -x, 100);
  }
  IrasEllenoriz(v);
}

// ------------------------------------------ straight path and general path

// SzamIr against SzamIrAltalanos, its general path, which writes every
// float as SzamIr did before it had a straight path: byte for byte at two
// and three exponent digits, and not one byte written past the room that
// SzamIr is given (SzamIrasHossz), where the straight path's whole stores
// could stray.
class AltalanosProba {
public:
  void Proba(std::uint32_t b) {
    const float x = Float(b);
    for (int kitevo_jegyek : {2, 3}) {
      constexpr char Orszem = '\x5a';
      char gyors[SzamIrasHossz + 8];
      std::memset(gyors, Orszem, sizeof gyors);
      const char *v = SzamIr(gyors, x, kitevo_jegyek);
      char altalanos[SzamIrasHossz];
      const char *av = SzamIrAltalanos(altalanos, x, kitevo_jegyek);
      e.Probalt();
      const std::size_t h = v - gyors;
      const bool bent = h <= SzamIrasHossz &&
                        std::all_of(gyors + SzamIrasHossz, gyors + sizeof gyors,
                                    [](char c) { return c == Orszem; });
      if (!bent || std::string_view(gyors, h) !=
                       std::string_view(altalanos, av - altalanos))
        e.Jelez("value " + FloatLeiras(x) + " with " +
                std::to_string(kitevo_jegyek) +
                " exponent digits\n  SzamIr:          " +
                Lathato(std::string_view(gyors, std::min(h, sizeof gyors))) +
                (bent ? "" : " (wrote past its room)") +
                "\n  SzamIrAltalanos: " +
                Lathato(std::string_view(altalanos, av - altalanos)));
    }
  }
  void Vegul() const { e.Vegul(); }

protected:
  Elteresek e;
};

// Up to n bit patterns either side of x's, and x's, where they lie in the
// straight path's range.
void EgyenesSzomszedok(std::vector<std::uint32_t> &v, float x,
                       std::uint32_t n) {
  const std::uint32_t b = Bitek(x);
  for (std::uint32_t i = b - n; i <= b + n; ++i)
    if (i >= Bitek(EgyenesUtAlso) && i < Bitek(EgyenesUtFelso))
      v.push_back(i);
}

TEST(SzamIrasKereszt, EgyenesUtAzAltalanossal) {
  // A sample of the straight path's range, 2^-14 to 2^20 (the whole of it:
  // `egyenes_ellenorzes`). Every 61st bit pattern: an odd step, so the
  // sample meets every last-bit pattern of the mantissa, and the half-way
  // values between 6-digit decimals (ties) among them.
  const std::uint32_t elso = Bitek(EgyenesUtAlso);
  const std::uint32_t vege = Bitek(EgyenesUtFelso);
  ASSERT_LT(elso, vege);
  std::vector<std::uint32_t> v;
  for (std::uint32_t b = elso; b < vege; b += 61 * Oszto)
    v.push_back(b);
  // The first and last patterns of every binade, where the path's table
  // changes row.
  for (std::uint32_t b = elso; b < vege; b += 0x800000) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      v.push_back(b + i);
      v.push_back(b + 0x7fffff - i);
    }
  }
  // Around each value that rounds up to the next power of ten at 6 digits
  // (9.999995e-5 to 0.0001, 999999.5 to 1e6, the edges of the plain form
  // among them), and around each power of ten.
  for (int k = -5; k <= 6; ++k) {
    const std::string tiz = "e" + std::to_string(k);
    EgyenesSzomszedok(v, ReferenciaMennyiseg("9.999995" + tiz).ertek, 512);
    EgyenesSzomszedok(v, ReferenciaMennyiseg("1" + tiz).ertek, 512);
  }
  AltalanosProba p;
  for (std::uint32_t b : v) {
    p.Proba(b);
    p.Proba(b | 0x80000000u); // and its negative
  }
  p.Vegul();
}

} // namespace
