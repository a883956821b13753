// The program in a container: under a CPU quota and a memory limit of
// control groups that the test makes (as root, where a cgroup file system
// can be written), as a container runtime sets them.
//
// POSIX only, and Linux's: control groups, and the pipe runner.

#include "CsovesFuttatas.h"
#include "Darabolas.h"
#include "Felsorolo.h"
#include "Folyamat.h"
#include "Futtatas.h"
#include "Hibak.h"
#include "HibasOlvasas.h"
#include "Jelentes.h"
#include "Jelentesek.h"
#include "Kimenet.h"
#include "KorlatHatar.h"
#include "Rendszer.h"
#include "TesztSeged.h"
#include "Vezerlocsoport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A control group of the test's own, made under the test process's group
// of one controller ("cpu" or "memory") and removed with the object: a
// version 1 hierarchy of that controller, or the unified one where the
// controller is handed down to the test's children (its group's
// cgroup.subtree_control names it). Miert() says why none could be made.
class TesztCsoport {
public:
  explicit TesztCsoport(const std::string &vezerlo) {
    static int sorszam = 0;
    std::string szulo;
    if (!Szulo(vezerlo, szulo))
      return;
    const std::string ut = szulo + "/napi_jelentes_teszt_" +
                           std::to_string(::getpid()) + "_" +
                           std::to_string(++sorszam);
    if (::mkdir(ut.c_str(), 0755) != 0) {
      miert = "cannot make a control group under " + szulo + ": " +
              std::strerror(errno);
      return;
    }
    mappa = ut;
  }
  ~TesztCsoport() {
    // The runner has waited for the program: the group is empty.
    if (!mappa.empty())
      ::rmdir(mappa.c_str());
  }
  TesztCsoport(const TesztCsoport &) = delete;
  TesztCsoport &operator=(const TesztCsoport &) = delete;

  // nullptr when the group stands.
  const char *Miert() const { return mappa.empty() ? miert.c_str() : nullptr; }
  const std::string &Mappa() const { return mappa; }
  bool V2() const { return v2; }

  // Writes ertek into the group's file nev.
  bool Beallit(const std::string &nev, const std::string &ertek) const {
    const int fd = ::open((mappa + "/" + nev).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
      return false;
    const bool jo = ::write(fd, ertek.data(), ertek.size()) ==
                    static_cast<ssize_t>(ertek.size());
    return ::close(fd) == 0 && jo;
  }

protected:
  // The folder of the test process's own group of the controller.
  bool Szulo(const std::string &vezerlo, std::string &szulo) {
    if (::geteuid() != 0) {
      miert = "making control groups needs root";
      return false;
    }
    std::ifstream cs("/proc/self/cgroup"), cm("/proc/self/mountinfo");
    std::string v1_ut, v2_ut, sor;
    bool v1 = false, van_v2 = false;
    while (std::getline(cs, sor)) {
      const std::size_t a = sor.find(':'), b = sor.find(':', a + 1);
      if (b == std::string::npos)
        continue;
      const std::string vezerlok = "," + sor.substr(a + 1, b - a - 1) + ",";
      if (a == 1 && sor[0] == '0' && b == a + 1) {
        van_v2 = true;
        v2_ut = sor.substr(b + 1);
      } else if (vezerlok.find("," + vezerlo + ",") != std::string::npos) {
        v1 = true;
        v1_ut = sor.substr(b + 1);
      }
    }
    std::string v1_csatolas, v2_csatolas;
    while (std::getline(cm, sor)) {
      std::istringstream ss(sor);
      std::vector<std::string> sz;
      for (std::string s; ss >> s;)
        sz.push_back(s);
      std::size_t k = 0;
      while (k < sz.size() && sz[k] != "-")
        ++k;
      if (sz.size() < 5 || k + 3 >= sz.size() || sz[3] != "/")
        continue; // only a hierarchy mounted whole, as on a host
      const std::string &tipus = sz[k + 1];
      const std::string opciok = "," + sz[k + 3] + ",";
      if (tipus == "cgroup" &&
          opciok.find("," + vezerlo + ",") != std::string::npos)
        v1_csatolas = sz[4];
      else if (tipus == "cgroup2")
        v2_csatolas = sz[4];
    }
    if (v1 && !v1_csatolas.empty()) {
      szulo = v1_csatolas + (v1_ut == "/" ? "" : v1_ut);
      return true;
    }
    if (van_v2 && !v2_csatolas.empty()) {
      szulo = v2_csatolas + (v2_ut == "/" ? "" : v2_ut);
      std::ifstream atadott(szulo + "/cgroup.subtree_control");
      std::string s, szo;
      std::getline(atadott, s);
      std::istringstream ss(s);
      while (ss >> szo)
        if (szo == vezerlo) {
          v2 = true;
          return true;
        }
      miert = "the " + vezerlo + " controller is not handed down to the " +
              "groups under " + szulo;
      return false;
    }
    miert = "no hierarchy of control groups with the " + vezerlo +
            " controller is mounted here";
    return false;
  }

  std::string mappa;
  std::string miert;
  bool v2 = false;
};

// Why no test of a memory limit of real control groups runs here, or
// nullptr.
const char *MemoriaKorlatNemProbalhato() {
  if (Emulatorban)
    return "under an emulator the group holds the emulator with the "
           "program, and qemu keeps the program's limit on its address "
           "space from the system";
  if (CimSzanitalt)
    return "a sanitizer needs far more address space, and memory, than the "
           "limits here";
  return nullptr;
}

// Customers of 1.5 kg each, about meret bytes.
std::string Vevok(std::size_t meret) {
  std::string s;
  for (int i = 0;; ++i) {
    std::string sor = "vevo" + std::to_string(i) + " alma 1 korte 0.5\n";
    if (s.size() + sor.size() > meret)
      return s;
    s += sor;
  }
}

// A line of about n bytes: the name, then products.
std::string SokTermekesSor(const std::string &nev, std::size_t n) {
  std::string s = nev;
  while (s.size() + 7 < n)
    s += " alma 1";
  return s + "\n";
}

// The lines of the file at ut: one a thread that read the sales file.
std::size_t Sorok(const std::string &ut) {
  std::size_t n = 0;
  for (char c : FajlTartalom(ut))
    n += c == '\n';
  return n;
}

CsovesFutas
Csoportokban(const std::string &ut, const std::vector<std::string> &csoportok,
             bool egy = false,
             std::vector<std::pair<std::string, std::string>> kornyezet = {}) {
  CsovesBeallitas b;
  b.csoportok = csoportok;
  b.egy_processzor = egy;
  b.idokorlat_mp = 60;
  b.kornyezet = std::move(kornyezet);
  return FuttatCsovon(ut + "\n", b);
}

// --- A CPU quota ------------------------------------------------------------

struct KvotaEset {
  const char *nev;
  long long kvota; // in microseconds a period of 100000
};

void PrintTo(const KvotaEset &e, std::ostream *os) { *os << e.nev; }

class KvotaAlatt : public testing::TestWithParam<KvotaEset> {};

// Under a quota the program counts the CPUs the quota is worth, not the CPUs
// of its mask: no more threads read the file than that count (the writer
// makes pieces beside the workers), one where the quota is worth one CPU;
// the report is the same.
TEST_P(KvotaAlatt, AnnyiSzalOlvasAmennyitAKvotaEr) {
  const KvotaEset &e = GetParam();
  TesztCsoport cs("cpu");
  if (const char *miert = cs.Miert())
    GTEST_SKIP() << miert;
  const std::string kvota = std::to_string(e.kvota);
  ASSERT_TRUE(cs.V2() ? cs.Beallit("cpu.max", kvota + " 100000")
                      : cs.Beallit("cpu.cfs_period_us", "100000") &&
                            cs.Beallit("cpu.cfs_quota_us", kvota));
  IdeiglenesKonyvtar dir;
  const std::string ut = dir.Fajl(
      "eladasok.txt", Vevok(static_cast<std::size_t>(DarabolasiKuszob) * 2));
  const std::string szalak = dir.Utvonal() + "/szalak.txt";
  const CsovesFutas egy = Csoportokban(ut, {}, true);
  ASSERT_EQ(egy.futas.statusz, 0);
  const CsovesFutas f =
      Csoportokban(ut, {cs.Mappa()}, false,
                   {{"LD_PRELOAD", NAPI_JELENTES_HIBAS_OLVASAS},
                    {"OLVASO_SZALAK", szalak},
                    {"ASAN_OPTIONS", AsanBeallitas()}});
  ASSERT_FALSE(f.lejart);
  EXPECT_EQ(f.futas.statusz, 0);
  EXPECT_TRUE(f.futas.kimenet == egy.futas.kimenet)
      << f.futas.kimenet.size() << " bytes against "
      << egy.futas.kimenet.size();
  const unsigned processzorok = std::min(
      ElerhetoProcesszorok(), KvotaProcesszorai(e.kvota * 1000 / 100000));
  const std::size_t olvasok = Sorok(szalak);
  if (processzorok < 2) {
    EXPECT_EQ(olvasok, 1u) << "read in pieces under a quota of one CPU";
  } else {
    EXPECT_GT(olvasok, 1u) << "read in one go";
    EXPECT_LE(olvasok, processzorok)
        << "more threads read than the quota is worth";
  }
}

INSTANTIATE_TEST_SUITE_P(Kontener, KvotaAlatt,
                         testing::Values(KvotaEset{"OneCpu", 100000},
                                         KvotaEset{"OneAndAHalfCpus", 150000},
                                         KvotaEset{"FourCpus", 400000}),
                         [](const auto &i) { return i.param.nev; });

// --- A memory limit ---------------------------------------------------------

// A memory group under a limit of korlat bytes.
struct MemoriaCsoport {
  explicit MemoriaCsoport(std::size_t korlat) : cs("memory") {
    if (cs.Miert())
      return;
    const std::string k = std::to_string(korlat);
    if (cs.V2())
      (void)cs.Beallit("memory.swap.max", "0"); // not there without swap
    rendben = cs.Beallit(cs.V2() ? "memory.max" : "memory.limit_in_bytes", k);
  }
  TesztCsoport cs;
  bool rendben = false;
};

// The program on the file at ut in a fresh group under a memory limit.
Futas MemoriaKorlatAlatt(const std::string &ut, std::size_t korlat, bool egy) {
  MemoriaCsoport m(korlat);
  EXPECT_TRUE(m.rendben) << "limit " << korlat;
  const CsovesFutas f = Csoportokban(ut, {m.cs.Mappa()}, egy);
  EXPECT_FALSE(f.lejart) << "limit " << korlat;
  return f.futas;
}

// 16 MiB of ordinary customers.
std::string Szokasos(const IdeiglenesKonyvtar &dir) {
  return dir.Fajl("eladasok.txt", Vevok(std::size_t{16} << 20));
}

// 12 MiB: lines of 1, 2 and 3 MB among short ones.
std::string MegabajtosSorok(const IdeiglenesKonyvtar &dir) {
  std::string s;
  for (std::size_t mb = 1; mb <= 3; ++mb) {
    s += Vevok(mb * (std::size_t{3} << 20) + 100000 - s.size());
    s += SokTermekesSor("Mega" + std::to_string(mb), mb * 1000000);
  }
  return dir.Fajl("eladasok.txt",
                  s + Vevok((std::size_t{12} << 20) - s.size()));
}

// 34 MiB: nine lines of 1 to 3 MB spread over short ones.
std::string SokMegabajtosSor(const IdeiglenesKonyvtar &dir) {
  std::string s;
  const std::size_t meret = std::size_t{34} << 20;
  for (std::size_t i = 0; i < 9; ++i) {
    s += Vevok((i + 1) * meret / 10 - s.size());
    s += SokTermekesSor("Mega" + std::to_string(i), (i % 3 + 1) * 1000000);
  }
  return dir.Fajl("eladasok.txt", s + Vevok(meret - s.size()));
}

struct MemoriaEset {
  const char *nev;
  std::string (*fajl)(const IdeiglenesKonyvtar &dir);
};

void PrintTo(const MemoriaEset &e, std::ostream *os) { *os << e.nev; }

class MemoriaKorlatHataron : public testing::TestWithParam<MemoriaEset> {};

// The steps above the least limit at which one CPU completes.
constexpr std::size_t Lepes = std::size_t{64} << 10;

// From the least memory limit at which the program held to one CPU
// completes the report (found to 64 KiB), every CPU completes it too, with
// the same report: no process is killed where one thread would complete.
// Below it, where one CPU stops with "Nincs eleg memoria", every CPU
// writes at least the lines that one CPU wrote, and gives the same message,
// with no signal.
TEST_P(MemoriaKorlatHataron, AmeddigEgyProcesszoronIs) {
  if (const char *miert = MemoriaKorlatNemProbalhato())
    GTEST_SKIP() << miert;
  if (!EgyProcesszorLehet())
    GTEST_SKIP() << "the runner cannot hold the program to one CPU here";
  {
    MemoriaCsoport m(std::size_t{1} << 30);
    if (const char *miert = m.cs.Miert())
      GTEST_SKIP() << miert;
  }
  IdeiglenesKonyvtar dir;
  const std::string ut = GetParam().fajl(dir);
  // The report without limits; the file is read once here, so that its
  // page cache is the test's, not the groups'.
  const CsovesFutas szabad = Csoportokban(ut, {}, true);
  ASSERT_EQ(szabad.futas.statusz, 0);
  const std::string &jelentes = szabad.futas.kimenet;
  std::size_t alatta = std::size_t{1} << 20, folotte = std::size_t{128} << 20;
  ASSERT_EQ(MemoriaKorlatAlatt(ut, folotte, true).statusz, 0);
  while (folotte - alatta > Lepes) {
    const std::size_t kozep = (alatta + folotte) / 2 / Lepes * Lepes;
    (MemoriaKorlatAlatt(ut, kozep, true).statusz == 0 ? folotte : alatta) =
        kozep;
  }
  // A group's memory is counted with some noise from run to run (the
  // kernel's memory for it, its page tables, what it charges ahead): a run
  // at a limit is made again, up to three times, before its outcome counts,
  // and the limits checked stand a few steps from the edge found. A run that
  // gives up where the other completes for a reason of its own, not by
  // chance, does so every time.
  auto Kesz = [&](std::size_t korlat, bool egy) {
    Futas f;
    for (int i = 0; i < 3; ++i) {
      f = MemoriaKorlatAlatt(ut, korlat, egy);
      if (f.statusz == 0 || f.jelzes != 0)
        break;
    }
    return f;
  };
  for (std::size_t plusz : {2, 4, 16}) {
    const std::size_t korlat = folotte + plusz * Lepes;
    const Futas egy = Kesz(korlat, true);
    ASSERT_EQ(egy.statusz, 0) << "one CPU, limit " << korlat << ": "
                              << egy.hibauzenet << " signal " << egy.jelzes;
    ASSERT_TRUE(egy.kimenet == jelentes) << "one CPU, limit " << korlat;
    for (int i = 0; i < 2; ++i)
      MindKeszAholEgy(Kesz(korlat, false), jelentes, korlat);
  }
  for (std::size_t minusz : {4, 8, 16}) {
    if (folotte <= alatta + minusz * Lepes)
      break;
    const std::size_t korlat = folotte - minusz * Lepes;
    const Futas egy = MemoriaKorlatAlatt(ut, korlat, true);
    if (egy.statusz != 1)
      continue; // the program does not load, or completes after all
    EXPECT_EQ(egy.hibauzenet, "Nincs eleg memoria\n") << "limit " << korlat;
    MindLegalabbAnnyit(Kesz(korlat, false), egy, jelentes, korlat);
  }
}

const MemoriaEset MemoriaEsetek[] = {
    {"OrdinaryFile16MiB", Szokasos},
    {"LinesOf1To3MB12MiB", MegabajtosSorok},
    {"LinesOf1To3MB34MiB", SokMegabajtosSor},
};

INSTANTIATE_TEST_SUITE_P(Kontener, MemoriaKorlatHataron,
                         testing::ValuesIn(MemoriaEsetek),
                         [](const auto &i) { return i.param.nev; });

// --- Sixteen workers, the CPUs counted as a test can ------------------------

// The report of the file at ut, made in a child of this process in a fresh
// memory group under korlat, as the program makes it there (the group's
// room taken as the address space's, and memory that runs out ending the
// run with its message), but with szalak CPUs counted, however many the
// machine has: in pieces on szalak workers where the memory rule lets them.
Futas GyermekbenKorlatAlatt(const std::string &ut, std::size_t korlat,
                            unsigned szalak) {
  MemoriaCsoport m(korlat);
  EXPECT_TRUE(m.rendben) << "limit " << korlat;
  IdeiglenesKonyvtar dir;
  const std::string ki_ut = dir.Utvonal() + "/kimenet";
  const std::string hiba_ut = dir.Utvonal() + "/hiba";
  GyermekBeallitas b;
  b.kimenet = ::open(ki_ut.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  b.hibakimenet = ::open(hiba_ut.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  b.csoportok = {m.cs.Mappa() + "/cgroup.procs"};
  const int allapot = GyermekbenFuttat(b, [&] {
    std::set_new_handler(MemoriaElfogyott);
    CimterKorlatozas(VezerlocsoportKorlatok("").memoria_hely);
    // The program's pass, as Feladat makes it, the pieces chosen by the
    // memory rule for szalak CPUs.
    Felsorolo t(ut);
    Kimenet &k = Kimenet::Szabvanyos();
    Jelentes j(k);
    const long long meret = t.Fajl().Meret();
    const Cimter c = CimterHelyzet();
    if (DarabokbanOlvashato(c.korlat, c.hasznalt, meret, szalak))
      DarabokbanOlvas(t, j, DarabMeretFajlhoz(meret), szalak);
    for (t.First(); !t.End(); t.Next())
      j.Vevo(t.Current());
    j.Osszesen();
    k.Urit();
    return 0;
  });
  ::close(b.kimenet);
  ::close(b.hibakimenet);
  Futas f;
  f.statusz = WIFEXITED(allapot) ? WEXITSTATUS(allapot) : -1;
  f.jelzes = WIFSIGNALED(allapot) ? WTERMSIG(allapot) : 0;
  f.kimenet = FajlTartalom(ki_ut);
  f.hibauzenet = FajlTartalom(hiba_ut);
  return f;
}

// Sixteen workers, the most the program starts, under memory limits from
// the least at which this process's child completes the report in one
// thread up to one that leaves room for all of them: every limit gives the
// one thread's report, with no signal.
TEST(Kontener, TizenhatMunkasMemoriaKorlatAlatt) {
  if (const char *miert = MemoriaKorlatNemProbalhato())
    GTEST_SKIP() << miert;
  {
    MemoriaCsoport m(std::size_t{1} << 30);
    if (const char *miert = m.cs.Miert())
      GTEST_SKIP() << miert;
  }
  IdeiglenesKonyvtar dir;
  const std::string ut = MegabajtosSorok(dir);
  std::string jelentes;
  {
    Kimenet ki;
    Felsorolo t(ut);
    EgybenJelentes(t, ki);
    jelentes = std::string(ki.Tartalom());
  }
  std::size_t alatta = std::size_t{1} << 20, folotte = std::size_t{256} << 20;
  ASSERT_EQ(GyermekbenKorlatAlatt(ut, folotte, 1).statusz, 0);
  while (folotte - alatta > Lepes) {
    const std::size_t kozep = (alatta + folotte) / 2 / Lepes * Lepes;
    (GyermekbenKorlatAlatt(ut, kozep, 1).statusz == 0 ? folotte : alatta) =
        kozep;
  }
  // 4 GiB leaves room for sixteen workers' heaps and the file: there the
  // pieces are made.
  for (std::size_t korlat : {folotte + Lepes, folotte + 8 * Lepes,
                             std::size_t{64} << 20, std::size_t{4} << 30}) {
    const Futas f = GyermekbenKorlatAlatt(ut, korlat, 16);
    EXPECT_EQ(f.jelzes, 0) << "limit " << korlat;
    EXPECT_EQ(f.statusz, 0) << "limit " << korlat << ": " << f.hibauzenet;
    EXPECT_TRUE(f.kimenet == jelentes)
        << "limit " << korlat << ": " << f.kimenet.size() << " bytes written, "
        << jelentes.size() << " by one thread";
  }
}

// An endless sales file under a memory limit: its one line outgrows the
// limit, and the program says so and stops with status 1, where the kernel
// would kill it without a word.
TEST(Kontener, VegtelenSorMemoriaKorlattal) {
  if (const char *miert = MemoriaKorlatNemProbalhato())
    GTEST_SKIP() << miert;
  for (bool egy : {true, false}) {
    if (egy && !EgyProcesszorLehet())
      continue;
    MemoriaCsoport m(100000000);
    if (const char *miert = m.cs.Miert())
      GTEST_SKIP() << miert;
    ASSERT_TRUE(m.rendben);
    const CsovesFutas f = Csoportokban("/dev/zero", {m.cs.Mappa()}, egy);
    ASSERT_FALSE(f.lejart);
    EXPECT_EQ(f.futas.jelzes, 0) << (egy ? "one CPU" : "every CPU");
    EXPECT_EQ(f.futas.statusz, 1) << (egy ? "one CPU" : "every CPU");
    EXPECT_EQ(f.futas.hibauzenet, "Nincs eleg memoria\n");
    EXPECT_EQ(f.futas.kimenet, Keres);
  }
}

} // namespace
