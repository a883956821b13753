// Faults, end to end: the program must fail loudly when reading its file or
// writing its report fails, read what is not a plain file (pseudo-files, a
// FIFO) to its end, and get through lines of tens of MiB with bounded
// memory.
//
// POSIX only: the reads fail through a library loaded through LD_PRELOAD,
// the output is a pipe closed under the program or /dev/full, and the input
// a FIFO or /proc. Not built for Windows.

#include "CsovesFuttatas.h"
#include "Folyamat.h"
#include "Futtatas.h"
#include "HibasOlvasas.h"
#include "SokVevo.h"
#include "TesztSeged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string Osszeg = "A bolt napi eladott mennyisege: ";

// A file of two customers, and its whole report behind the prompt.
const std::string KetVevo = "Anna a 1\nBela b 2\n";
const std::string KetVevoJelentese = Keres +
                                     "Anna vasarolt mennyisege:1kg\n"
                                     "Bela vasarolt mennyisege:2kg\n" +
                                     Osszeg + "3kg\n";

// The file name typed at the prompt for a file in dir.
std::string Nev(const IdeiglenesKonyvtar &dir, const std::string &tartalom) {
  return dir.Fajl("eladasok.txt", tartalom) + "\n";
}

// Runs the program on a file that reads like the given bytes up to olvashato
// bytes, after which every read of it fails.
Futas HibasanOlvasva(const std::string &tartalom, long long olvashato) {
  return ShimmelOlvasva("HIBAS_OLVASAS_UTAN", tartalom,
                        static_cast<std::size_t>(olvashato));
}

// --- Read errors -----------------------------------------------------------

// /proc/self/mem opens for reading, and its first read fails: address 0 is
// never mapped.
TEST(OlvasasiHiba, ProcSelfMemUzenettelEsHibakoddalAllLe) {
  Futas f = Futtat("/proc/self/mem\n");
  EXPECT_EQ(f.kimenet, Keres);
  EXPECT_EQ(f.hibauzenet, "Olvasasi hiba\n");
  EXPECT_EQ(f.statusz, 1);
}

// Pseudo-files say their size is 0 while they hold bytes: that is no file
// cut short while it was read. Each gives its customers and its total.
TEST(OlvasasiHiba, ProcFajlokJelentestAdnak) {
#ifndef __linux__
  GTEST_SKIP() << "the pseudo-files of /proc are Linux's";
#else
  for (const char *ut : {"/proc/version", "/proc/self/status", "/proc/meminfo",
                         "/proc/self/cmdline"}) {
    SCOPED_TRACE(ut);
    Futas f = Futtat(std::string(ut) + "\n");
    EXPECT_EQ(f.hibauzenet, "");
    EXPECT_EQ(f.statusz, 0);
    ASSERT_GT(f.kimenet.size(), Keres.size());
    EXPECT_EQ(f.kimenet.substr(0, Keres.size()), Keres);
    std::size_t utolso = f.kimenet.rfind('\n', f.kimenet.size() - 2);
    EXPECT_EQ(f.kimenet.substr(utolso + 1, Osszeg.size()), Osszeg);
    EXPECT_GT(utolso + 1, Keres.size()) << "no customer line";
  }
#endif
}

// A read error part way: the customers read before it are reported, a line
// cut short by it is not, and neither is the total, as it would be wrong.
TEST(OlvasasiHiba, FajlKozepenNemIrOsszeget) {
  SokVevo sok = SokVevot(10000);
  std::size_t fele = sok.sorvegek[5999];
  std::string elso_fele = SorokEddig(sok, fele);
  struct Eset {
    const char *nev;
    std::string tartalom;
    long long olvashato;
    std::string sorok;
  } esetek[] = {
      {"at once", KetVevo, 0, ""},
      {"after a whole line", KetVevo, 9, "Anna vasarolt mennyisege:1kg\n"},
      {"inside a line", KetVevo, 13, "Anna vasarolt mennyisege:1kg\n"},
      {"inside a CR LF pair", "Anna a 1\r\nBela b 2\r\n", 9, ""},
      // More lines than the output buffer holds: some were written before
      // the error, the rest must not be lost.
      {"after many lines", sok.fajl, static_cast<long long>(fele + 3),
       elso_fele},
  };
  for (const Eset &e : esetek) {
    SCOPED_TRACE(e.nev);
    Futas f = HibasanOlvasva(e.tartalom, e.olvashato);
    EXPECT_EQ(f.kimenet, Keres + e.sorok);
    EXPECT_EQ(f.hibauzenet, "Olvasasi hiba\n");
    EXPECT_EQ(f.statusz, 1);
  }
}

// The same runs, with the failure beyond the end of the file, read as usual:
// the failures above come from the failing reads and from nothing else.
TEST(OlvasasiHiba, HibaNelkulTeljesAJelentes) {
  Futas f = HibasanOlvasva(KetVevo, 1000);
  EXPECT_EQ(f.kimenet, KetVevoJelentese);
  EXPECT_EQ(f.hibauzenet, "");
  EXPECT_EQ(f.statusz, 0);
}

// --- Write errors ----------------------------------------------------------

struct Meret {
  const char *nev;
  int vevok;
};
// A report that fits the output buffer whole, one several times its size,
// and one from a file big enough to be read in pieces on several threads.
const Meret Meretek[] = {{"small report", 2},
                         {"large report", 10000},
                         {"report made in pieces", 320000}};

TEST(IrasiHiba, TeleLemez) {
  for (const Meret &m : Meretek) {
    SCOPED_TRACE(m.nev);
    IdeiglenesKonyvtar dir;
    FuttatasiBeallitas b;
    b.kimenet_ide = "/dev/full";
    Futas f = Futtat(Nev(dir, SokVevot(m.vevok).fajl), b);
    EXPECT_EQ(f.hibauzenet, "Irasi hiba\n");
    EXPECT_EQ(f.statusz, 1);
  }
}

// The prompt gets out, and every write after it fails: the report itself,
// small or large, and the final flush must not be lost silently.
TEST(IrasiHiba, AJelentesIrasaNemSikerul) {
  for (const Meret &m : Meretek) {
    SCOPED_TRACE(m.nev);
    IdeiglenesKonyvtar dir;
    CsovesBeallitas b;
    b.olvasando = Keres.size();
    b.bemenet_zaras_utan = true;
    b.sigpipe_ignoralva = true;
    CsovesFutas f = FuttatCsovon(Nev(dir, SokVevot(m.vevok).fajl), b);
    ASSERT_FALSE(f.lejart);
    EXPECT_EQ(f.futas.kimenet, Keres);
    EXPECT_EQ(f.futas.hibauzenet, "Irasi hiba\n");
    EXPECT_EQ(f.futas.statusz, 1);
  }
}

// A write that the system refuses only when the output is closed (a network
// file system, a quota met on delayed allocation): the whole report was
// handed over, but it did not all get there, and the status must say so.
TEST(IrasiHiba, LezarasNemSikerul) {
  IdeiglenesKonyvtar dir;
  FuttatasiBeallitas b;
  b.kornyezet = {{"LD_PRELOAD", NAPI_JELENTES_HIBAS_OLVASAS},
                 {"HIBAS_LEZARAS", "1"},
                 {"ASAN_OPTIONS", AsanBeallitas()}};
  Futas f = Futtat(Nev(dir, KetVevo), b);
  EXPECT_EQ(f.kimenet, KetVevoJelentese);
  EXPECT_EQ(f.hibauzenet, "Irasi hiba\n");
  EXPECT_EQ(f.statusz, 1);
}

// napi_jelentes | head -c 100: whether SIGPIPE ends it or the failed write
// does, it must end, and never with status 0 as though all was written.
TEST(IrasiHiba, TortCso) {
  for (bool ignoralva : {false, true}) {
    SCOPED_TRACE(ignoralva ? "SIGPIPE ignored" : "SIGPIPE default");
    IdeiglenesKonyvtar dir;
    CsovesBeallitas b;
    b.olvasando = 100;
    b.sigpipe_ignoralva = ignoralva;
    b.idokorlat_mp = 60;
    CsovesFutas f = FuttatCsovon(Nev(dir, SokVevot(10000).fajl), b);
    ASSERT_FALSE(f.lejart);
    EXPECT_EQ(f.futas.kimenet.substr(0, Keres.size()), Keres);
    if (ignoralva || f.futas.jelzes == 0) {
      EXPECT_EQ(f.futas.statusz, 1);
      EXPECT_EQ(f.futas.hibauzenet, "Irasi hiba\n");
    } else {
      EXPECT_EQ(f.futas.jelzes, SIGPIPE);
    }
  }
}

// --- Files that are not plain files ----------------------------------------

// Writes the pieces to the FIFO with pauses between them, from a child
// process, so that the program's reads return partial lines.
pid_t FifobaIr(const std::string &fifo, std::vector<std::string> darabok) {
  return GyermekIndit({}, [&fifo, &darabok] {
    // Opening without blocking fails until the program opens its end; a
    // program that never does must not leave this process behind for good.
    int fd = -1;
    for (int i = 0; i < 60000 && fd < 0; ++i) {
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0)
        ::usleep(1000);
    }
    if (fd < 0)
      return 2;
    ::fcntl(fd, F_SETFL, 0);
    for (const std::string &d : darabok) {
      const char *p = d.data();
      std::size_t n = d.size();
      while (n > 0) {
        ssize_t k = ::write(fd, p, n);
        if (k <= 0)
          return 3;
        p += k;
        n -= static_cast<std::size_t>(k);
      }
      ::usleep(20000);
    }
    return 0;
  });
}

TEST(Fifo, BemenetkentEgyszerFutVegig) {
  SokVevo sok = SokVevot(5000); // more than a pipe holds at once
  struct Eset {
    const char *nev;
    std::vector<std::string> darabok;
    std::string jelentes;
  } esetek[] = {
      {"nothing written", {}, Osszeg + "0kg\n"},
      {"lines in pieces",
       {"An", "na alma 1 kor", "te 0.5\r", "\nBela b 2\n", sok.fajl},
       "Anna vasarolt mennyisege:1.5kg\nBela vasarolt mennyisege:2kg\n" +
           SorokEddig(sok, sok.fajl.size()) + Osszeg + "7503.5kg\n"},
      {"last line without its end",
       {"Anna a 1\nBe", "la b 2"},
       "Anna vasarolt mennyisege:1kg\nBela vasarolt mennyisege:2kg\n" + Osszeg +
           "3kg\n"},
  };
  for (const Eset &e : esetek) {
    SCOPED_TRACE(e.nev);
    IdeiglenesKonyvtar dir;
    std::string fifo = dir.Utvonal() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    pid_t iro = FifobaIr(fifo, e.darabok);
    ASSERT_GT(iro, 0);
    Futas f = Futtat(fifo + "\n");
    const int st = Megvar(iro);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(f.kimenet, Keres + e.jelentes);
    EXPECT_EQ(f.hibauzenet, "");
    EXPECT_EQ(f.statusz, 0);
  }
}

// --- Huge lines ------------------------------------------------------------

// One customer line of tens of MiB, written in pieces so that the test itself
// stays small: a forked child starts with the test's memory, and the peak
// measured for the program includes it.
TEST(HosszuSor, TobbTizMiBVegigFutKorlatosMemoriaval) {
  constexpr std::size_t Cel = std::size_t{40} << 20;
  // Peak memory allowed, in multiples of the line: the line itself, a
  // buffer that grows by doubling, and the customer's record built from it.
  constexpr double Korlat = 8;
  struct Eset {
    const char *nev;
    std::string eleje;
    std::string ismetelt; // repeated until the line is Cel bytes long
    std::string vege;
    std::string kg; // what the customer bought
    bool nevvel;    // the repeated part belongs to the name
  } esetek[] = {
      {"one huge name", "V", "abcdefghijklmnop", " alma 1.5", "1.5", true},
      {"many pairs", "vevo", " termek_hosszu_neve_0001 0.25", "", "", false},
  };
  for (const Eset &e : esetek) {
    SCOPED_TRACE(e.nev);
    IdeiglenesKonyvtar dir;
    std::string ut = dir.Utvonal() + "/hosszu.txt";
    std::size_t ismetles = Cel / e.ismetelt.size() / 4 * 4;
    {
      std::ofstream ki(ut, std::ios::binary);
      ki << e.eleje;
      for (std::size_t i = 0; i < ismetles; ++i)
        ki << e.ismetelt;
      ki << e.vege << '\n';
      ASSERT_TRUE(ki.good());
    }
    std::size_t meret =
        e.eleje.size() + ismetles * e.ismetelt.size() + e.vege.size() + 1;
    // 0.25 kg per pair adds up exactly in single precision at this count.
    std::string kg = e.nevvel ? e.kg : std::to_string(ismetles / 4);
    CsovesFutas f = FuttatCsovon(ut + "\n");
    ASSERT_FALSE(f.lejart);
    EXPECT_EQ(f.futas.statusz, 0);
    EXPECT_EQ(f.futas.hibauzenet, "");
    std::string nev = e.eleje;
    if (e.nevvel) {
      nev.reserve(nev.size() + ismetles * e.ismetelt.size());
      for (std::size_t i = 0; i < ismetles; ++i)
        nev += e.ismetelt;
    }
    EXPECT_TRUE(f.futas.kimenet == Keres + nev + " vasarolt mennyisege:" + kg +
                                       "kg\n" + Osszeg + kg + "kg\n")
        << "output of " << f.futas.kimenet.size() << " bytes ends with "
        << f.futas.kimenet.substr(
               f.futas.kimenet.size() -
               std::min<std::size_t>(80, f.futas.kimenet.size()));
    double arany =
        static_cast<double>(f.csucs_kib) * 1024.0 / static_cast<double>(meret);
    RecordProperty(std::string("peak_memory_per_line_") +
                       (e.nevvel ? "name" : "pairs"),
                   std::to_string(arany));
    std::printf("%s: %zu bytes of line, peak memory %ld KiB (%.2fx)\n", e.nev,
                meret, f.csucs_kib, arany);
    // A sanitizer keeps freed memory in quarantine and adds shadow memory,
    // so only a plain build is held to the bound; a sanitized one, or one
    // under an emulator, reports the test skipped below, rather than passed.
    if (!CimSzanitalt && !Emulatorban) {
      EXPECT_LE(arany, Korlat);
    }
  }
  if (CimSzanitalt)
    GTEST_SKIP() << "the rest ran; the peak memory is not held to its bound "
                    "under a sanitizer, whose shadow memory (and "
                    "AddressSanitizer's quarantine) counts in it";
  if (Emulatorban)
    GTEST_SKIP() << "the reports were checked; the peak memory measured under "
                    "an emulator is the emulator's with the program's";
}

} // namespace
