// Every block reader of a customer line that the processor has against the
// scalar one, and all against the record as written: the separators of a
// block, words, numbers and line ends across the edges of 16-, 32- and
// 64-byte blocks, bytes that belong to words, the end of what may be read,
// fixtures and random lines; and every kernel's masks and places against
// their scalar references.

#include "BlokkMaszk.h"
#include "Infile.h"
#include "SorOlvasok.h"
#include "TesztSeged.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

// The readable bytes behind the data that a test tries: none (the data end
// where the buffer does, as for a last line without its LF), fewer than a
// block, and more.
constexpr std::size_t Tobbletek[] = {0, 1, 7, 15, 16, 31, 63, 64, 65, 200};

// Every block reader and the scalar one on the bytes with every readable
// stretch behind them, filled with a word byte and with an LF; they must
// agree on every line.
void Egyeznek(const std::string &tartalom) {
  for (std::size_t tobblet : Tobbletek)
    for (char toltes : {'x', '\n'}) {
      OlvasoPuffer p(tartalom, tobblet, toltes);
      const auto skalar = p.Olvas(SorOlvasasSkalar);
      for (const BlokkOlvaso &b : BlokkOlvasok()) {
        const auto blokkos = p.Olvas(b.olvaso);
        ASSERT_EQ(blokkos, skalar)
            << b.nev << ", readable behind: " << tobblet << ", filled with "
            << (toltes == '\n' ? "LF" : "x");
      }
    }
}

// The names of the block readers compared, in the test's record.
void KernelekFeljegyzese() {
  std::string nevek;
  for (const BlokkOlvaso &b : BlokkOlvasok())
    nevek += (nevek.empty() ? "" : ", ") + std::string(b.nev);
  testing::Test::RecordProperty("block_readers", nevek);
}

// The processor's mask kernels, each with its name.
struct MaszkKernel {
  const char *nev;
  BlokkMaszk (*maszkok)(const char *);
};
std::vector<MaszkKernel> MaszkKernelek() {
  std::vector<MaszkKernel> v{{"BlokkMaszkok", BlokkMaszkok},
                             {"BlokkMaszkokSkalar", BlokkMaszkokSkalar}};
#if defined(NAPI_JELENTES_BLOKK_AVX512)
  if (Avx512Van())
    v.push_back({"BlokkMaszkokAvx512", BlokkMaszkokAvx512});
#endif
  return v;
}

#if defined(NAPI_JELENTES_BLOKK_AVX512)
// The kernels that turn a mask into its bits' places.
struct HelyKernel {
  const char *nev;
  int (*helyek)(std::uint64_t, std::uint64_t, std::uint8_t *);
};
std::vector<HelyKernel> HelyKernelek() {
  std::vector<HelyKernel> v;
  if (Avx512Van())
    v.push_back({"BitHelyekAvx512", BitHelyekAvx512});
  return v;
}

// Whether this processor has the AVX-512 reader, and that Read uses it
// then: where it has none the test says so with a skip, since none of the
// comparisons below has held an AVX-512 kernel to the scalar reader.
TEST(BlokkOlvasok, Avx512ReaderComparedWhereTheProcessorHasIt) {
  KernelekFeljegyzese();
  if (SorOlvasasAvx512 == nullptr) {
    EXPECT_EQ(SorOlvasasValasztott, SorOlvasasBlokkos);
    GTEST_SKIP() << "this processor lacks AVX-512 BW or VBMI2: only "
                    "SorOlvasasBlokkos is compared with the scalar reader";
  }
  EXPECT_EQ(SorOlvasasValasztott, SorOlvasasAvx512);
  ASSERT_FALSE(HelyKernelek().empty());
  ASSERT_EQ(MaszkKernelek().size(), 3u);
}

// Every place kernel against the scalar reference, on masks of every kind:
// none, all, single bits at every place of both halves, the halves' edges,
// and random ones of every density.
TEST(BitHelyek, EveryKernelAsTheScalarReference) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> maszkok{
      {0, 0},          {~0ull, 0},
      {0, ~0ull},      {~0ull, ~0ull},
      {1ull << 63, 1}, {0x5555555555555555ull, 0xaaaaaaaaaaaaaaaaull}};
  for (int i = 0; i < 64; ++i) {
    maszkok.push_back({1ull << i, 0});
    maszkok.push_back({0, 1ull << i});
    maszkok.push_back({~0ull << i, ~0ull >> i});
  }
  std::mt19937_64 gen(20261231);
  for (int i = 0; i < 3000; ++i) {
    std::uint64_t a = gen(), f = gen();
    for (int k = i % 4; k > 0; --k) { // sparser
      a &= gen();
      f &= gen();
    }
    maszkok.push_back({a, i % 5 == 0 ? 0 : f});
  }
  const std::vector<HelyKernel> kernelek = HelyKernelek();
  if (kernelek.empty())
    GTEST_SKIP() << "this processor lacks AVX-512 BW or VBMI2: no place "
                    "kernel to hold to the scalar reference";
  for (const HelyKernel &k : kernelek)
    for (const auto &[also, felso] : maszkok) {
      std::uint8_t elvart[HelyekHossz], kapott[HelyekHossz];
      const int n = BitHelyekSkalar(also, felso, elvart);
      ASSERT_EQ(k.helyek(also, felso, kapott), n) << k.nev;
      ASSERT_EQ(n, std::popcount(also) + std::popcount(felso));
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(kapott[i], elvart[i]) << k.nev << ", place " << i << " of "
                                        << std::hex << also << " " << felso;
    }
}

#endif

// The digit masks: every byte value at every position, among digits and
// among other bytes, from the scalar reference and from the AVX-512 kernel
// where the processor has it.
TEST(JegyMaszk, EveryDigitAndPointAtEveryPositionOfABlock) {
  std::vector<std::pair<const char *, JegyMaszk (*)(const char *)>> kernelek{
      {"JegyMaszkokSkalar", JegyMaszkokSkalar}};
#if defined(NAPI_JELENTES_BLOKK_AVX512)
  if (Avx512Van())
    kernelek.push_back({"JegyMaszkokAvx512", JegyMaszkokAvx512});
#endif
  for (const auto &[nev, jegyek] : kernelek)
    for (char hatter : {'7', '.', 'a'})
      for (std::size_t hol = 0; hol < BlokkHossz; ++hol)
        for (int b = 0; b < 256; ++b) {
          char blokk[BlokkHossz];
          std::memset(blokk, hatter, sizeof blokk);
          blokk[hol] = static_cast<char>(b);
          const JegyMaszk m = jegyek(blokk);
          for (std::size_t i = 0; i < BlokkHossz; ++i) {
            const bool jegy = blokk[i] >= '0' && blokk[i] <= '9';
            ASSERT_EQ((m.nemjegy >> i) & 1, jegy ? 0u : 1u)
                << nev << ", byte " << b << " at " << hol << ", bit " << i;
            ASSERT_EQ((m.pont >> i) & 1, blokk[i] == '.' ? 1u : 0u)
                << nev << ", byte " << b << " at " << hol << ", bit " << i;
          }
        }
#if defined(NAPI_JELENTES_BLOKK_AVX512)
  if (kernelek.size() == 1)
    GTEST_SKIP() << "this processor lacks AVX-512 BW or VBMI2: only the "
                    "scalar digit masks were checked";
#endif
}

TEST(BlokkMaszk, EverySeparatorAtEveryPositionOfABlock) {
  // Every byte value at every position, among word bytes and among
  // separators: the masks say what the table says, the processor's kernel's
  // and the scalar reference's alike.
  for (const MaszkKernel &k : MaszkKernelek())
    for (char hatter : {'a', ' '})
      for (std::size_t hol = 0; hol < BlokkHossz; ++hol)
        for (int b = 0; b < 256; ++b) {
          char blokk[BlokkHossz];
          std::memset(blokk, hatter, sizeof blokk);
          blokk[hol] = static_cast<char>(b);
          const BlokkMaszk m = k.maszkok(blokk);
          for (std::size_t i = 0; i < BlokkHossz; ++i) {
            ASSERT_EQ((m.elvalaszto >> i) & 1, Elvalaszto(blokk[i]) ? 1u : 0u)
                << k.nev << ", byte " << b << " at " << hol << ", bit " << i;
            ASSERT_EQ((m.lf >> i) & 1, blokk[i] == '\n' ? 1u : 0u)
                << k.nev << ", byte " << b << " at " << hol << ", bit " << i;
          }
        }
}

// A line with a stretch that is moved across the block edges: the padding
// (blanks, or another separator) is put where {} stands, 1 to 140 bytes of
// it, so that every byte behind it meets the edges of 16-, 32- and 64-byte
// blocks; the record read must be the one written, and both readers agree
// on the whole data.
struct HatarEset {
  const char *nev;
  std::string sor; // {} marks where the padding goes
  char toltes;
  Vasarlo elvart; // the first line's record
};

void PrintTo(const HatarEset &e, std::ostream *os) { *os << e.nev; }

class BlokkHatar : public testing::TestWithParam<HatarEset> {};

TEST_P(BlokkHatar, RecordAsWrittenAndBothReadersAgree) {
  const HatarEset &e = GetParam();
  const std::size_t hol = e.sor.find("{}");
  ASSERT_NE(hol, std::string::npos);
  for (std::size_t n = 1; n <= 140; ++n) {
    SCOPED_TRACE("padding " + std::to_string(n));
    const std::string sor =
        e.sor.substr(0, hol) + std::string(n, e.toltes) + e.sor.substr(hol + 2);
    OlvasoPuffer p(sor, 64);
    std::vector<std::uint32_t> mennyisegek;
    for (float m : e.elvart.Mennyisegek)
      mennyisegek.push_back(std::bit_cast<std::uint32_t>(m));
    for (const BlokkOlvaso &b : BlokkOlvasok()) {
      SCOPED_TRACE(b.nev);
      const auto blokkos = p.Olvas(b.olvaso);
      ASSERT_FALSE(blokkos.empty());
      EXPECT_EQ(blokkos[0].sf, norm);
      EXPECT_EQ(blokkos[0].nev, e.elvart.Nev);
      EXPECT_EQ(blokkos[0].termekek,
                std::vector<std::string>(e.elvart.Termekek.begin(),
                                         e.elvart.Termekek.end()));
      EXPECT_EQ(blokkos[0].mennyisegek, mennyisegek);
    }
    Egyeznek(sor);
  }
}

const std::string Hosszu(100, 'h');

const HatarEset HatarEsetek[] = {
    {"Word", "N{}almafa 2\nM x 1\n", ' ', {"N", {"almafa"}, {2.0f}}},
    {"Number", "N alma{}12.375 k 1\n", ' ', {"N", {"alma", "k"}, {12.375f, 1}}},
    {"NumberAtTheLineEnd",
     "N alma{}0.5\nM x 1\n",
     ' ',
     {"N", {"alma"}, {0.5f}}},
    {"LongNumber",
     "N a{}123456789.5e-3 b 2\n",
     '\t',
     {"N", {"a", "b"}, {123456.7895f, 2}}},
    {"CrLf", "N alma 3{}\r\nM x 1\r\n", ' ', {"N", {"alma"}, {3.0f}}},
    {"CrLfBehindAWord", "N{}alma\r\nM x 1\r\n", ' ', {"N", {"alma"}, {0.0f}}},
    {"CrInALine", "N{}al\rma 1\n", ' ', {"N", {"al"}, {0.0f}}},
    {"Tabs", "N{}alma\t4\n", '\t', {"N", {"alma"}, {4.0f}}},
    {"VerticalTabs", "N{}alma\v4\n", '\v', {"N", {"alma"}, {4.0f}}},
    {"FormFeeds", "N{}alma\f4\n", '\f', {"N", {"alma"}, {4.0f}}},
    {"CarriageReturns", "N{}alma\r4\n", '\r', {"N", {"alma"}, {4.0f}}},
    {"NulInAWord", "N{}al\0ma 5\n"s, ' ', {"N", {"al\0ma"s}, {5.0f}}},
    {"NulAsAWord", "N{}\0 5\n"s, ' ', {"N", {"\0"s}, {5.0f}}},
    {"HighBytes",
     "N{}\x80\xff\xc3\xa1 6\n",
     ' ',
     {"N", {"\x80\xff\xc3\xa1"}, {6.0f}}},
    {"CtrlZInsideALine", "N{}a\x1a 7\n", ' ', {"N", {"a\x1a"}, {7.0f}}},
    {"LongWord", "N{}" + Hosszu + " 8\n", ' ', {"N", {Hosszu}, {8.0f}}},
    {"LongName", Hosszu + "{}x 8\n", ' ', {Hosszu, {"x"}, {8.0f}}},
    {"QuantityRunInAWord",
     "N a{}5x b 1\nM c 2\n",
     ' ',
     {"N", {"a", "x"}, {5.0f, 0.0f}}},
    {"QuantitiesOfEveryLength",
     "N a{}.5 b 5. c 1234567 d 12345678 e 0000.001 f 1e2\n",
     ' ',
     {"N",
      {"a", "b", "c", "d", "e", "f"},
      {0.5f, 5.0f, 1234567.0f, 12345678.0f, 0.001f, 100.0f}}},
    {"TwoPoints", "N a{}1.2.3 b 4\n", ' ', {"N", {"a", ".3"}, {1.2f, 0.0f}}},
    {"SignedQuantity", "N a{}-2.5 b +1\n", ' ', {"N", {"a", "b"}, {-2.5f, 1}}},
    {"NoLineEnd", "N a{}9", ' ', {"N", {"a"}, {9.0f}}},
};

INSTANTIATE_TEST_SUITE_P(Tabla, BlokkHatar, testing::ValuesIn(HatarEsetek),
                         [](const auto &i) { return i.param.nev; });

// Lines that end the data: an empty one, and one of only separators, its
// separators reaching over the block edges.
TEST(BlokkHatar, SeparatorsOnlyEndTheData) {
  for (char c : {' ', '\t', '\v', '\f', '\r'})
    for (std::size_t n = 0; n <= 140; ++n) {
      const std::string tartalom = "N a 1\n" + std::string(n, c) + "\nM b 2\n";
      OlvasoPuffer p(tartalom, 64);
      for (const BlokkOlvaso &b : BlokkOlvasok()) {
        const auto blokkos = p.Olvas(b.olvaso);
        ASSERT_EQ(blokkos.size(), 2u) << b.nev;
        EXPECT_EQ(blokkos[1].sf, abnorm) << b.nev << " " << n;
        EXPECT_EQ(blokkos[1].nev, "N")
            << b.nev << ": the record stays the last line's";
        EXPECT_EQ(blokkos[1].vege, static_cast<std::ptrdiff_t>(6 + n)) << b.nev;
      }
      Egyeznek(tartalom);
    }
}

TEST(SorOlvasokEgyeznek, OnEveryFixture) {
  KernelekFeljegyzese();
  for (const char *nev :
       {"anna_bela.txt", "crlf.txt", "csak_nev.txt", "hianyzo_mennyiseg.txt",
        "hibas_mennyiseg.txt", "osszeg.txt", "szokoz_sor.txt", "ures.txt",
        "ures_sor_kozott.txt"}) {
    SCOPED_TRACE(nev);
    std::ifstream be(Fixture(nev), std::ios::binary);
    ASSERT_TRUE(be) << "cannot open " << Fixture(nev);
    const std::string tartalom{std::istreambuf_iterator<char>(be), {}};
    Egyeznek(tartalom);
    // and from every byte on, as a reader of a stretch meets it
    for (std::size_t i = 1; i < tartalom.size(); ++i)
      Egyeznek(tartalom.substr(i));
  }
}

// Random lines of the bytes that matter: separators, digits, points,
// signs, exponent marks, letters, NUL, Ctrl-Z and high bytes.
TEST(SorOlvasokEgyeznek, OnRandomLines) {
  KernelekFeljegyzese();
  static constexpr char Abc[] = " \t\n\v\f\r  \n0123456789..--++eE"
                                "abc\0\x1a\x80\xff";
  std::mt19937 gen(20261216);
  for (int kor = 0; kor < 3000; ++kor) {
    std::uniform_int_distribution<std::size_t> hossz(0,
                                                     kor % 10 == 0 ? 400 : 90);
    std::uniform_int_distribution<std::size_t> betu(0, sizeof Abc - 2);
    std::string s = "N";
    for (std::size_t i = hossz(gen); i > 0; --i)
      s += Abc[betu(gen)];
    SCOPED_TRACE(testing::PrintToString(s));
    Egyeznek(s);
    // the same as a usual line: separated pairs of words and numbers
    std::string p = "V";
    for (std::size_t i = hossz(gen) / 8; i > 0; --i)
      p += " t" + std::to_string(gen() % 1000) + " " +
           std::to_string(gen() % 100000) + "." + std::to_string(gen() % 100) +
           (gen() % 5 == 0   ? "\r\n"
            : gen() % 7 == 0 ? "\n"
                             : "");
    SCOPED_TRACE(p);
    Egyeznek(p);
  }
}

} // namespace
