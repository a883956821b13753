// The report made in pieces on several threads, end to end, under a file
// that grows while it is read, a small stack, scarce memory and a long line
// behind the end of the data: every run gives a report that one reading from
// front to back, on one thread, could give of the same file.
//
// POSIX only: the races are made repeatable with the read-fault library,
// loaded through LD_PRELOAD, and the limits are set by the fork-based runner.

#include "CsovesFuttatas.h"
#include "Darabolas.h"
#include "Futtatas.h"
#include "HibasOlvasas.h"
#include "KorlatHatar.h"
#include "Rendszer.h"
#include "TesztSeged.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The report of the file at ut as one reading from front to back makes it,
// prompt included: the program's, held to one CPU. A report made in this
// process would follow the test's own environment, which the runs of the
// program do not see.
std::string EgySzalon(const std::string &ut) {
  const Futas f = EgySzalonFutva(ut);
  EXPECT_EQ(f.statusz, 0) << "held to one CPU: " << f.hibauzenet;
  return f.kimenet;
}

// Customers of 1.5 kg each up to n bytes.
std::string Vevok(std::size_t n) {
  std::string s;
  for (int i = 0; s.size() < n; ++i)
    s += "vevo" + std::to_string(i) + " alma 1 korte 0.5\n";
  return s;
}

bool TobbProcesszor() { return ElerhetoProcesszorok() >= 2; }

// Why a run on every CPU cannot be held against the one-thread run here, or
// nullptr when it can: the program reads in pieces only on several CPUs, and
// the runner must be able to hold it to one.
const char *EgySzalonNemHasonlithato() {
  if (!TobbProcesszor())
    return "one CPU: the program reads every file in one go";
  if (!EgyProcesszorLehet())
    return "the runner cannot hold the program to one CPU here";
  return nullptr;
}

// --- A file that grows while the pieces are read ----------------------------

// The last line, with no LF, begins before the edge of the piece at 4 MiB
// and runs into the last piece; while the pieces are read, ` 5\nNew a 7\n`
// is appended, so that the line gets its quantity for b and a customer
// follows it. The read at the offset of the row waits a moment first and
// then appends, while the other threads go on.
struct NovekvoEset {
  const char *nev;
  // Where the delayed read starts: this far from the edge of the piece at
  // 4 MiB, or from the size at the opening when a_vegetol.
  long long eltolas;
  bool a_vegetol;
};

void PrintTo(const NovekvoEset &e, std::ostream *os) { *os << e.nev; }

class NovekvoFajl : public testing::TestWithParam<NovekvoEset> {};

TEST_P(NovekvoFajl, EgySzalonIsIgyLehetne) {
  if (const char *miert = EgySzalonNemHasonlithato())
    GTEST_SKIP() << miert;
  const long long Hatar = 4LL << 20;
  static_assert(DarabolasiKuszob <= Hatar && Hatar % DarabMeret == 0,
                "the rows are laid out for an edge of pieces at 4 MiB, in a "
                "file read in pieces");
  std::string eleje = Vevok(static_cast<std::size_t>(Hatar) - 170);
  std::string utolso = "Last a 3";
  for (int i = 0; i < 40; ++i)
    utolso += " p 0";
  utolso += " b";
  ASSERT_GT(eleje.size() + utolso.size(), static_cast<std::size_t>(Hatar));
  const std::string hozzafuzes = " 5\nNew a 7\n";

  IdeiglenesKonyvtar dir;
  const std::string regi = EgySzalon(dir.Fajl("regi.txt", eleje + utolso));
  const std::string uj =
      EgySzalon(dir.Fajl("uj.txt", eleje + utolso + hozzafuzes));
  ASSERT_NE(regi, uj);

  const NovekvoEset &e = GetParam();
  const long long hol =
      (e.a_vegetol ? static_cast<long long>(eleje.size() + utolso.size())
                   : Hatar) +
      e.eltolas;
  const std::string ut = dir.Fajl("eladasok.txt", eleje + utolso);
  CsovesBeallitas b;
  b.kornyezet = {{"LD_PRELOAD", NAPI_JELENTES_HIBAS_OLVASAS},
                 {"KESLELTETES_HOL", std::to_string(hol)},
                 {"KESLELTETES_MS", "200"},
                 {"HOZZAFUZES", hozzafuzes},
                 {"ASAN_OPTIONS", AsanBeallitas()}};
  CsovesFutas f = FuttatCsovon(ut + "\n", b);
  ASSERT_FALSE(f.lejart);
  EXPECT_EQ(f.futas.hibauzenet, "");
  EXPECT_EQ(f.futas.statusz, 0);
  EXPECT_TRUE(f.futas.kimenet == regi || f.futas.kimenet == uj)
      << "a report no reading from front to back gives; its end:\n"
      << f.futas.kimenet.substr(f.futas.kimenet.size() - 150);
  // The file did grow during the run.
  EXPECT_EQ(FajlTartalom(ut).size(),
            eleje.size() + utolso.size() + hozzafuzes.size());
}

const NovekvoEset NovekvoEsetek[] = {
    {"ReadOfTheLastPieceAtItsStart", -1, false},
    {"ReadAtTheEdge", 0, false},
    {"ReadJustBehindTheEdge", 1, false},
    {"ReadOfTheLastLine", -static_cast<long long>(sizeof "Last a 3"), true},
    {"ReadOfTheLastByte", -1, true},
    {"ReadBehindTheSizeAtTheOpening", 0, true},
};

INSTANTIATE_TEST_SUITE_P(DarabosHibak, NovekvoFajl,
                         testing::ValuesIn(NovekvoEsetek),
                         [](const auto &i) { return i.param.nev; });

// --- A small stack
// ------------------------------------------------------------

class KisVerem : public testing::TestWithParam<std::size_t> {};

TEST_P(KisVerem, UgyanazAJelentes) {
  if (const char *miert = EgySzalonNemHasonlithato())
    GTEST_SKIP() << miert;
  if (LassuEpites)
    GTEST_SKIP() << "a sanitized or unoptimised build needs a larger stack "
                    "for its main thread than the limits here";
  IdeiglenesKonyvtar dir;
  const std::string ut = dir.Fajl("eladasok.txt", Vevok(5u << 20));
  CsovesBeallitas b;
  b.verem_korlat = GetParam();
  CsovesFutas f = FuttatCsovon(ut + "\n", b);
  ASSERT_FALSE(f.lejart);
  EXPECT_EQ(f.futas.jelzes, 0);
  EXPECT_EQ(f.futas.statusz, 0);
  EXPECT_EQ(f.futas.hibauzenet, "");
  EXPECT_TRUE(f.futas.kimenet == EgySzalon(ut));
}

INSTANTIATE_TEST_SUITE_P(DarabosHibak, KisVerem,
                         testing::Values(std::size_t{32} << 10,
                                         std::size_t{64} << 10,
                                         std::size_t{72} << 10),
                         [](const auto &i) {
                           return std::to_string(i.param >> 10) + "KiB";
                         });

// --- Scarce memory
// --------------------------------------------------------------

// The size of a file that is read in pieces whatever the threshold: this
// many pieces beyond it.
std::size_t DarabosMeret(int darab) {
  return static_cast<std::size_t>(DarabolasiKuszob + darab * DarabMeret);
}

// Why a run under a limit on the address space cannot be held against the
// one-thread run here, or nullptr when it can: the program reads in pieces
// only on several CPUs, the runner must be able to hold it to one, and a
// sanitizer or an emulator needs far more address space than the limits.
const char *KorlatAlattNemHasonlithato() {
  if (const char *miert = EgySzalonNemHasonlithato())
    return miert;
  if (CimSzanitalt)
    return "a sanitizer needs far more address space than the limits here";
  if (Emulatorban)
    return "under an emulator the limit holds the emulator with the program: "
           "qemu reserves address space of its own for the guest and its "
           "translated code";
  return nullptr;
}

// Under a limit of the address space where one thread completes the report,
// the run on every CPU completes it too: a worker, or the start of the
// workers, that runs out of memory hands the rest to one thread. Near the
// floor where the program loads at all, one thread may fail too, and the
// row is then skipped; above it, one thread is known to complete, and a
// failure of it fails the test.
struct KevesMemoriaEset {
  std::size_t korlat;
  bool padlo_kozeli; // close enough to the loader's floor to fail
};

void PrintTo(const KevesMemoriaEset &e, std::ostream *os) {
  *os << (e.korlat >> 20) << " MiB";
}

class KevesMemoria : public testing::TestWithParam<KevesMemoriaEset> {};

TEST_P(KevesMemoria, AhogyEgySzalonIs) {
  if (const char *miert = KorlatAlattNemHasonlithato())
    GTEST_SKIP() << miert;
  IdeiglenesKonyvtar dir;
  const std::string ut = dir.Fajl("eladasok.txt", Vevok(DarabosMeret(2)));
  CsovesBeallitas b;
  b.memoria_korlat = GetParam().korlat;
  b.egy_processzor = true;
  CsovesFutas egy = FuttatCsovon(ut + "\n", b);
  if (egy.futas.statusz != 0 && GetParam().padlo_kozeli)
    GTEST_SKIP() << "one thread cannot make the report this close to the "
                    "loader's floor here either: "
                 << egy.futas.hibauzenet;
  ASSERT_EQ(egy.futas.statusz, 0)
      << "one thread fails under this limit: " << egy.futas.hibauzenet;
  ASSERT_TRUE(egy.futas.kimenet == EgySzalon(ut));
  b.egy_processzor = false;
  // The workers run out at different points from run to run.
  for (int i = 0; i < 4; ++i) {
    CsovesFutas f = FuttatCsovon(ut + "\n", b);
    ASSERT_FALSE(f.lejart);
    EXPECT_EQ(f.futas.jelzes, 0);
    EXPECT_EQ(f.futas.hibauzenet, "") << "run " << i;
    EXPECT_EQ(f.futas.statusz, 0) << "run " << i;
    EXPECT_TRUE(f.futas.kimenet == egy.futas.kimenet)
        << "run " << i << ": " << f.futas.kimenet.size() << " bytes written, "
        << egy.futas.kimenet.size() << " by one thread";
  }
}

INSTANTIATE_TEST_SUITE_P(
    DarabosHibak, KevesMemoria,
    testing::Values(KevesMemoriaEset{std::size_t{6} << 20, true},
                    KevesMemoriaEset{std::size_t{8} << 20, false},
                    KevesMemoriaEset{std::size_t{12} << 20, false},
                    KevesMemoriaEset{std::size_t{16} << 20, false},
                    KevesMemoriaEset{std::size_t{24} << 20, false},
                    KevesMemoriaEset{std::size_t{30} << 20, false},
                    KevesMemoriaEset{std::size_t{90} << 20, false}),
    [](const auto &i) { return std::to_string(i.param.korlat >> 20) + "MiB"; });

// --- At the edge of what one thread needs
// -------------------------------------

// The limits are stepped through in these steps.
constexpr std::size_t Lepes = std::size_t{64} << 10;
// The smallest limit under which one thread completes is searched to the
// page: what the workers leave behind them may be a page or two, which a
// coarser search would hide in the room between its steps.
constexpr std::size_t Lap = std::size_t{4} << 10;

// The program on the file at ut under a limit of the address space, on one
// CPU or on every one.
Futas KorlatAlatt(const std::string &ut, std::size_t korlat, bool egy) {
  CsovesBeallitas b;
  b.memoria_korlat = korlat;
  b.egy_processzor = egy;
  b.idokorlat_mp = 60;
  CsovesFutas f = FuttatCsovon(ut + "\n", b);
  EXPECT_FALSE(f.lejart) << "limit " << korlat;
  return f.futas;
}

// An ordinary file of customers.
std::string HosszuSorNelkul(const IdeiglenesKonyvtar &dir) {
  return dir.Fajl("eladasok.txt", Vevok(DarabosMeret(4)));
}

// A line of 1.1 MB begins in the middle of the first piece and ends pieces
// later: the writer reads it beside the workers, and its buffer grows to
// 2 MiB.
std::string HosszuSorTobbDarabon(const IdeiglenesKonyvtar &dir) {
  std::string s = Vevok(static_cast<std::size_t>(DarabMeret) / 2);
  s += std::string(1100000, 'H') + " alma 2\n";
  s += Vevok(DarabosMeret(4) - s.size());
  return dir.Fajl("eladasok.txt", s);
}

// A line of about n bytes of customer nev: one product after another,
// termek (" p 1", the most that a line costs of lists a byte).
std::string SokTermekesSor(const std::string &nev, std::size_t n,
                           const std::string &termek = " p 1") {
  std::string s = nev;
  while (s.size() + termek.size() < n)
    s += termek;
  return s + "\n";
}

// 10 MiB: 67 lines of 150 KB, one every 198 short lines. Every CPU once
// stopped with "Nincs eleg memoria" where one thread completed: the memory
// that the workers' lines took stayed held.
std::string SokHosszuSor(const IdeiglenesKonyvtar &dir) {
  std::string s;
  for (int i = 0; i < 67; ++i) {
    s += Vevok(198 * 25);
    s += SokTermekesSor("Hosszu" + std::to_string(i), 150000);
  }
  return dir.Fajl("eladasok.txt", s + Vevok(4096));
}

// 12 MiB: lines of 1, 2 and 3 MB among short ones, each across edges of
// pieces, which the writer reads beside the workers.
std::string MegabajtosSorok(const IdeiglenesKonyvtar &dir) {
  std::string s;
  for (std::size_t mb = 1; mb <= 3; ++mb) {
    s += Vevok(mb * (std::size_t{3} << 20) + 100000 - s.size());
    s += SokTermekesSor("Mega" + std::to_string(mb), mb * 1000000, " alma 1");
  }
  return dir.Fajl("eladasok.txt",
                  s + Vevok((std::size_t{12} << 20) - s.size()));
}

struct HatarEset {
  const char *nev;
  std::string (*fajl)(const IdeiglenesKonyvtar &dir);
};

void PrintTo(const HatarEset &e, std::ostream *os) { *os << e.nev; }

class KevesMemoriaHataron : public testing::TestWithParam<HatarEset> {};

// From the smallest limit under which one thread completes the report (found
// to the page), every CPU completes it with the same report; below it,
// where one thread fails, every CPU writes at least the lines one thread
// wrote. The workers, which take memory one thread does not need, must give
// it back before the reading in one thread goes on.
TEST_P(KevesMemoriaHataron, AmeddigEgySzalonIs) {
  if (const char *miert = KorlatAlattNemHasonlithato())
    GTEST_SKIP() << miert;
  IdeiglenesKonyvtar dir;
  const std::string ut = GetParam().fajl(dir);
  const std::string jelentes = EgySzalon(ut);
  // The smallest limit, a multiple of the page, under which one thread
  // completes: the reading keeps no more than a few buffers, so 64 MiB is
  // far above it, and one MiB is below where the program loads.
  std::size_t alatta = std::size_t{1} << 20, folotte = std::size_t{64} << 20;
  ASSERT_EQ(KorlatAlatt(ut, folotte, true).statusz, 0);
  while (folotte - alatta > Lap) {
    std::size_t kozep = (alatta + folotte) / 2 / Lap * Lap;
    (KorlatAlatt(ut, kozep, true).statusz == 0 ? folotte : alatta) = kozep;
  }
  for (std::size_t plusz : {0, 1, 2, 8}) {
    const std::size_t korlat = folotte + plusz * Lepes;
    const Futas egy = KorlatAlatt(ut, korlat, true);
    ASSERT_EQ(egy.statusz, 0) << "one thread, limit " << korlat;
    ASSERT_TRUE(egy.kimenet == jelentes) << "one thread, limit " << korlat;
    for (int i = 0; i < 2; ++i)
      MindKeszAholEgy(KorlatAlatt(ut, korlat, false), jelentes, korlat);
  }
  // Every page above the edge for a while: the pieces once failed in
  // windows of 12 to 100 KB just above it. Where one thread fails there
  // too, every CPU writes at least what it wrote.
  for (std::size_t korlat = folotte + Lap; korlat < folotte + 2 * Lepes;
       korlat += Lap) {
    const Futas egy = KorlatAlatt(ut, korlat, true);
    const Futas f = KorlatAlatt(ut, korlat, false);
    if (egy.statusz == 0)
      MindKeszAholEgy(f, jelentes, korlat);
    else
      MindLegalabbAnnyit(f, egy, jelentes, korlat);
  }
  for (std::size_t minusz : {1, 2, 4, 8}) {
    const std::size_t korlat = folotte - minusz * Lepes;
    const Futas egy = KorlatAlatt(ut, korlat, true);
    if (egy.statusz != 1)
      continue; // the program does not load
    MindLegalabbAnnyit(KorlatAlatt(ut, korlat, false), egy, jelentes, korlat);
  }
}

const HatarEset HatarEsetek[] = {
    {"OrdinaryFile", HosszuSorNelkul},
    {"LongLineAcrossPieces", HosszuSorTobbDarabon},
    {"LinesOf150KBAmongShortLines", SokHosszuSor},
    {"LinesOf1To3MBAcrossPieces", MegabajtosSorok},
};

INSTANTIATE_TEST_SUITE_P(DarabosHibak, KevesMemoriaHataron,
                         testing::ValuesIn(HatarEsetek),
                         [](const auto &i) { return i.param.nev; });

// A 20 MiB file whose product names are longer than 15 bytes, under a
// limit of 30 MB: the limit leaves no room for the workers' own heaps of
// malloc, where every allocation of a worker would be mapped and unmapped
// on its own (once 10 to 21 s against 0.3 s on one CPU); the report is the
// one thread's (which reading ran is for DarabokbanOlvashato's table).
TEST(DarabosHibak, HosszuTermeknevekSzukosCimterben) {
  if (const char *miert = KorlatAlattNemHasonlithato())
    GTEST_SKIP() << miert;
  std::string s;
  for (int i = 0; s.size() < (std::size_t{20} << 20); ++i)
    s += "vevo" + std::to_string(i) +
         " almafajtajonathan 1 kortefajtavilmos 0.5 szilvafajtabesztercei 2\n";
  IdeiglenesKonyvtar dir;
  const std::string ut = dir.Fajl("eladasok.txt", s);
  const std::size_t Korlat = std::size_t{30000} << 10;
  const Futas egy = KorlatAlatt(ut, Korlat, true);
  ASSERT_EQ(egy.statusz, 0)
      << "one thread fails under this limit: " << egy.hibauzenet;
  ASSERT_TRUE(egy.kimenet == EgySzalon(ut));
  const Futas f = KorlatAlatt(ut, Korlat, false);
  EXPECT_EQ(f.jelzes, 0);
  EXPECT_EQ(f.statusz, 0) << f.hibauzenet;
  EXPECT_TRUE(f.kimenet == egy.kimenet)
      << f.kimenet.size() << " bytes written, " << egy.kimenet.size()
      << " by one thread";
}

// --- Work past the end of the data -------------------------------------------

// An empty line ends the data early; behind it, a line of 512 MiB begins
// in a later piece (a sparse file, so the test costs no disk). No piece
// reads that line, so the run on every CPU needs what one thread needs.
TEST(DarabosHibak, AzAdatokVegeUtanNemOlvas) {
  if (!TobbProcesszor())
    GTEST_SKIP() << "one CPU: the program reads every file in one go";
  if (!EgyProcesszorLehet())
    GTEST_SKIP() << "the runner cannot hold the program to one CPU here";
  if (CimSzanitalt)
    GTEST_SKIP() << "AddressSanitizer's quarantine and shadow memory make "
                    "the peak memory say nothing of the program's";
  IdeiglenesKonyvtar dir;
  const std::string ut =
      dir.Fajl("eladasok.txt", "Anna x 1\n\n" + Vevok(1500000) + "Hosszu ");
  std::filesystem::resize_file(ut, std::uintmax_t{515} << 20);
  CsovesBeallitas b;
  b.egy_processzor = true;
  CsovesFutas egy = FuttatCsovon(ut + "\n", b);
  b.egy_processzor = false;
  CsovesFutas f = FuttatCsovon(ut + "\n", b);
  ASSERT_FALSE(f.lejart);
  EXPECT_EQ(f.futas.statusz, 0);
  EXPECT_EQ(f.futas.kimenet, Keres + "Anna vasarolt mennyisege:1kg\n"
                                     "A bolt napi eladott mennyisege: 1kg\n");
  EXPECT_EQ(f.futas.kimenet, egy.futas.kimenet);
  // A piece reading the long line would hold 512 MiB of it.
  EXPECT_LT(f.csucs_kib, egy.csucs_kib + 32 * 1024)
      << "peak " << f.csucs_kib << " KiB against " << egy.csucs_kib
      << " KiB on one thread";
}

// An early end on two CPUs, behind it a line of NUL bytes across many
// pieces. The first piece is quick (lines of a kilobyte), the second
// slow (the shortest customer lines up to the empty line near its end), so
// that the thread done first takes the third piece, all NUL bytes, while
// the second is made. The third piece's second block is read only after a
// wait (KESLELTETES_HOL), which appends a byte to the file (HOZZAFUZES):
// by then the second piece has found the end, and the third stops at its
// next block. A read at its third block or beyond would cut the file there
// (CSONKITAS_UTAN). Where the third piece was not read before the end was
// found (the wait never came), the run says nothing and is made again.
TEST(DarabosHibak, AzAdatokVegeUtanAKovetkezoBlokknalMegall) {
  if (!TobbProcesszor())
    GTEST_SKIP() << "one CPU: the program reads every file in one go";
  if (!EgyProcesszorLehet())
    GTEST_SKIP() << "the runner cannot hold the program to two CPUs here";
  const long long Meret = 8LL << 20;
  static_assert(Meret >= DarabolasiKuszob &&
                    DarabMeretFajlhoz(Meret) == DarabMeret,
                "the offsets are laid out for pieces of DarabMeret");
  // A piece is read in blocks of a quarter of it.
  const long long Blokk = DarabMeret / 4;
  const long long Harmadik = 2 * DarabMeret;
  // Lines of a kilobyte: quick to read, and short enough that the reader's
  // buffer keeps its first size, a block.
  std::string tartalom = "Anna x 1\n";
  while (tartalom.size() < static_cast<std::size_t>(DarabMeret) - 2000)
    tartalom += std::string(1000, 'H') + " a 2\n";
  // The shortest lines, the most work a byte.
  while (tartalom.size() < static_cast<std::size_t>(Harmadik) - 1000)
    tartalom += "v a 1\n";
  tartalom += "\n";
  ASSERT_LT(tartalom.size(), static_cast<std::size_t>(Harmadik));
  IdeiglenesKonyvtar dir;
  const std::string ut = dir.Fajl("eladasok.txt", tartalom);
  std::filesystem::resize_file(ut, static_cast<std::uintmax_t>(Meret));
  const std::string elvart = EgySzalon(ut);
  const std::string hozzafuzes = "x";
  CsovesBeallitas b;
  b.ket_processzor = true;
  b.kornyezet = {{"LD_PRELOAD", NAPI_JELENTES_HIBAS_OLVASAS},
                 {"KESLELTETES_HOL", std::to_string(Harmadik)},
                 {"KESLELTETES_MS", "300"},
                 {"HOZZAFUZES", hozzafuzes},
                 {"CSONKITAS_UTAN", std::to_string(Harmadik + 2 * Blokk)},
                 {"ASAN_OPTIONS", AsanBeallitas()}};
  for (int futas = 0; futas < 5; ++futas) {
    dir.Fajl("eladasok.txt", tartalom);
    std::filesystem::resize_file(ut, static_cast<std::uintmax_t>(Meret));
    CsovesFutas f = FuttatCsovon(ut + "\n", b);
    ASSERT_FALSE(f.lejart);
    EXPECT_EQ(f.futas.statusz, 0);
    EXPECT_EQ(f.futas.hibauzenet, "");
    EXPECT_TRUE(f.futas.kimenet == elvart)
        << "not the one-go report; " << f.futas.kimenet.size()
        << " bytes against " << elvart.size();
    const std::uintmax_t most = std::filesystem::file_size(ut);
    if (most == static_cast<std::uintmax_t>(Meret))
      continue; // the third piece was not read before the end was found
    EXPECT_EQ(most, static_cast<std::uintmax_t>(Meret) + hozzafuzes.size())
        << "a piece behind the end of the data was read on at offset "
        << Harmadik + 2 * Blokk << " or beyond";
    return;
  }
  GTEST_SKIP() << "in five runs, no thread read the third piece before the "
                  "second found the end of the data";
}

} // namespace
