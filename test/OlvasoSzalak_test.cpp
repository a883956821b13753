// Which reading ran, end to end: a file of at least DarabolasiKuszob bytes
// on more than one CPU is read in pieces, by more than one thread, and by
// no more threads than CPUs (the writer makes pieces too); the same
// file held to one CPU, and a smaller file, by one thread. The report alone
// cannot tell: both readings give the same bytes. The read-fault library
// counts the threads that read the sales file (OLVASO_SZALAK), and the
// report is checked against the one-go reading besides.
//
// POSIX only: the count comes from a library loaded through LD_PRELOAD. Not
// built for Windows.

#include "CsovesFuttatas.h"
#include "Darabolas.h"
#include "Futtatas.h"
#include "HibasOlvasas.h"
#include "Rendszer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

struct SzalEset {
  const char *nev;
  // The file's size from DarabolasiKuszob, in bytes.
  long long kuszobtol;
  bool egy_processzor; // held to one CPU
  bool ket_processzor; // held to two CPUs
  bool darabokban;     // read by more than one thread
};

void PrintTo(const SzalEset &e, std::ostream *os) { *os << e.nev; }

class OlvasoSzalak : public testing::TestWithParam<SzalEset> {};

// Customers of 1.5 kg each, exactly meret bytes: the last line's name fills
// what the alike lines leave.
std::string Vevok(std::size_t meret) {
  std::string s;
  for (int i = 0;; ++i) {
    std::string sor = "vevo" + std::to_string(i) + " alma 1 korte 0.5\n";
    if (s.size() + sor.size() + 64 > meret)
      break;
    s += sor;
  }
  const std::string vege = " alma 1\n";
  s += std::string(meret - s.size() - vege.size(), 'v') + vege;
  return s;
}

// The lines of the file at ut, one a thread that read it.
std::size_t Sorok(const std::string &ut) {
  std::string s = FajlTartalom(ut);
  std::size_t n = 0;
  for (char c : s)
    n += c == '\n';
  return n;
}

TEST_P(OlvasoSzalak, AzOlvasasModja) {
  const SzalEset &e = GetParam();
  if (e.darabokban && ElerhetoProcesszorok() < 2)
    GTEST_SKIP() << "one CPU: the program reads every file in one go";
  // The one-go report is the program's held to one CPU.
  if (!EgyProcesszorLehet())
    GTEST_SKIP() << "the runner cannot hold the program to one CPU here";
  IdeiglenesKonyvtar dir;
  const std::string ut =
      dir.Fajl("eladasok.txt",
               Vevok(static_cast<std::size_t>(DarabolasiKuszob + e.kuszobtol)));
  const std::string szalak = dir.Utvonal() + "/szalak.txt";
  const Futas egyben = EgySzalonFutva(ut);
  ASSERT_EQ(egyben.statusz, 0) << "held to one CPU: " << egyben.hibauzenet;
  CsovesBeallitas b;
  b.egy_processzor = e.egy_processzor;
  b.ket_processzor = e.ket_processzor;
  b.kornyezet = {{"LD_PRELOAD", NAPI_JELENTES_HIBAS_OLVASAS},
                 {"OLVASO_SZALAK", szalak},
                 {"ASAN_OPTIONS", AsanBeallitas()}};
  CsovesFutas f = FuttatCsovon(ut + "\n", b);
  ASSERT_FALSE(f.lejart);
  EXPECT_EQ(f.futas.statusz, 0);
  EXPECT_EQ(f.futas.hibauzenet, "");
  EXPECT_TRUE(f.futas.kimenet == egyben.kimenet)
      << "not the one-go report; " << f.futas.kimenet.size()
      << " bytes against " << egyben.kimenet.size();
  const std::size_t olvasok = Sorok(szalak);
  if (e.darabokban)
    EXPECT_GT(olvasok, 1u) << "read in one thread, not in pieces";
  else
    EXPECT_EQ(olvasok, 1u) << "read in pieces, not in one go";
  // A third thread would compete with the two that make pieces for the
  // two CPUs.
  if (e.ket_processzor) {
    EXPECT_LE(olvasok, 2u) << "more threads read than the CPUs it may use";
  }
}

const SzalEset SzalEsetek[] = {
    {"AtTheThresholdEveryCpu", 0, false, false, true},
    {"AtTheThresholdTwoCpus", 0, false, true, true},
    {"AtTheThresholdOneCpu", 0, true, false, false},
    {"JustBelowTheThreshold", -1, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Olvasas, OlvasoSzalak, testing::ValuesIn(SzalEsetek),
                         [](const auto &i) { return i.param.nev; });

} // namespace
