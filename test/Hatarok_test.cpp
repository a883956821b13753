// The program at the edges of its resources, end to end: memory that runs
// out, a sales file cut short while it is read, an output pipe that does
// not block and a reader that is late, and a terminal that must see each
// line as it is ready.
//
// POSIX only: the limits are set in the child that runs the program, the
// reads are cut short by a library loaded through LD_PRELOAD, and the
// terminal is a pseudo-terminal. Not built for Windows.

#include "CsovesFuttatas.h"
#include "Darabolas.h"
#include "Folyamat.h"
#include "Futtatas.h"
#include "HibasOlvasas.h"
#include "Rendszer.h"
#include "SokVevo.h"
#include "TesztSeged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string Osszeg = "A bolt napi eladott mennyisege: ";

// --- Memory that runs out ---------------------------------------------------

// The address space the program gets: enough for its usual work many times
// over, far too little for the lines below.
constexpr std::size_t MemoriaKorlat = std::size_t{256} << 20;

struct MemoriaEset {
  const char *nev;
  // Writes the sales file in dir and returns the name to type.
  std::string (*fajl)(const IdeiglenesKonyvtar &dir);
  std::string sorok; // the report lines before the failure
};

void PrintTo(const MemoriaEset &e, std::ostream *os) { *os << e.nev; }

class NincsMemoria : public testing::TestWithParam<MemoriaEset> {};

// The message, the lines before it, status 1; no abort, no hang.
TEST_P(NincsMemoria, UzenettelEsEgyesKoddalAllLe) {
  if (CimSzanitalt)
    GTEST_SKIP() << "a sanitizer needs more address space than the "
                    "limit this test sets";
  if (Emulatorban)
    GTEST_SKIP() << "under an emulator the limit holds the emulator with the "
                    "program: qemu reserves address space of its own for the "
                    "guest and its translated code";
  const MemoriaEset &e = GetParam();
  IdeiglenesKonyvtar dir;
  CsovesBeallitas b;
  b.memoria_korlat = MemoriaKorlat;
  b.idokorlat_mp = 60;
  CsovesFutas f = FuttatCsovon(e.fajl(dir) + "\n", b);
  ASSERT_FALSE(f.lejart);
  EXPECT_EQ(f.futas.jelzes, 0);
  EXPECT_EQ(f.futas.statusz, 1);
  EXPECT_EQ(f.futas.hibauzenet, "Nincs eleg memoria\n");
  EXPECT_EQ(f.futas.kimenet, Keres + e.sorok);
}

// A customer, then one line of a gibibyte: a sparse file, so that the test
// costs no disk.
std::string GibibajtosSor(const IdeiglenesKonyvtar &dir) {
  std::string ut = dir.Fajl("gib.txt", "Anna x 1\n");
  std::filesystem::resize_file(ut, (std::uintmax_t{1} << 30) + 9);
  return ut;
}

// A customer, then a line of 40 MiB whose buffer fits in the limit but
// whose ten million products do not: the lists run out, not the buffer.
std::string SokTermek(const IdeiglenesKonyvtar &dir) {
  std::string sor = "B";
  sor.reserve(std::size_t{40} << 20);
  while (sor.size() < (std::size_t{40} << 20))
    sor += " p 1";
  return dir.Fajl("sok.txt", "Anna x 1\n" + sor + "\n");
}

const MemoriaEset MemoriaEsetek[] = {
    {"DevZero",
     [](const IdeiglenesKonyvtar &) { return std::string("/dev/zero"); }, ""},
    {"GibibyteLineAfterACustomer", GibibajtosSor,
     "Anna vasarolt mennyisege:1kg\n"},
    {"TenMillionProducts", SokTermek, "Anna vasarolt mennyisege:1kg\n"},
};

INSTANTIATE_TEST_SUITE_P(Hatarok, NincsMemoria,
                         testing::ValuesIn(MemoriaEsetek),
                         [](const auto &i) { return i.param.nev; });

// --- Every limit of the address space --------------------------------------

// The program under limits of the address space, in steps of 32 KiB around
// the smallest under which it writes its prompt: there its output's buffer
// is made, and below it what the loader and the runtime set up. On the
// shipped sample and on a file read in pieces, on one CPU and on every one:
// the report, or "Nincs eleg memoria" with status 1 after lines of it, or,
// below the floor of the loader, no start at all (status 127, nothing
// written): never a signal.
struct KorlatEset {
  const char *nev;
  bool darabos; // a file read in pieces, else the sample
  bool egy_processzor;
};

void PrintTo(const KorlatEset &e, std::ostream *os) { *os << e.nev; }

class NincsMemoriaSemmiKorlatnal : public testing::TestWithParam<KorlatEset> {};

TEST_P(NincsMemoriaSemmiKorlatnal, JelzesNelkulAllLe) {
  const KorlatEset &e = GetParam();
  if (CimSzanitalt)
    GTEST_SKIP() << "a sanitizer needs far more address space than the "
                    "limits here";
  if (Emulatorban)
    GTEST_SKIP() << "under an emulator the limit holds the emulator with the "
                    "program: qemu reserves address space of its own for the "
                    "guest and its translated code";
  if (e.egy_processzor && !EgyProcesszorLehet())
    GTEST_SKIP() << "the runner cannot hold the program to one CPU here";
  IdeiglenesKonyvtar dir;
  std::string ut = Fixture("../../minta/eladasok.txt");
  if (e.darabos) {
    std::string s;
    for (int i = 0;
         s.size() < static_cast<std::size_t>(DarabolasiKuszob + 4 * DarabMeret);
         ++i)
      s += "vevo" + std::to_string(i) + " alma 1 korte 0.5\n";
    ut = dir.Fajl("eladasok.txt", s);
  }
  auto Fut = [&](std::size_t korlat) {
    CsovesBeallitas b;
    b.memoria_korlat = korlat;
    b.egy_processzor = e.egy_processzor;
    b.idokorlat_mp = 60;
    CsovesFutas f = FuttatCsovon(ut + "\n", b);
    EXPECT_FALSE(f.lejart) << "limit " << korlat;
    return f.futas;
  };
  const Futas teljes = Fut(0);
  ASSERT_EQ(teljes.statusz, 0);
  // The smallest limit under which the prompt is written, a multiple of
  // the step: one MiB is below where the program loads, 64 MiB far above.
  constexpr std::size_t Lepes = std::size_t{32} << 10;
  std::size_t alatta = std::size_t{1} << 20, folotte = std::size_t{64} << 20;
  while (folotte - alatta > Lepes) {
    std::size_t kozep = (alatta + folotte) / 2 / Lepes * Lepes;
    (Fut(kozep).kimenet.empty() ? alatta : folotte) = kozep;
  }
  for (std::size_t i = 0; i <= 16; ++i) {
    const std::size_t korlat = folotte - 8 * Lepes + i * Lepes;
    const Futas f = Fut(korlat);
    SCOPED_TRACE("limit " + std::to_string(korlat) + ", status " +
                 std::to_string(f.statusz) + ", " + f.hibauzenet);
    EXPECT_EQ(f.jelzes, 0);
    if (f.statusz == 0) {
      EXPECT_TRUE(f.kimenet == teljes.kimenet);
    } else if (f.statusz == 1) {
      EXPECT_EQ(f.hibauzenet, "Nincs eleg memoria\n");
      EXPECT_TRUE(teljes.kimenet.compare(0, f.kimenet.size(), f.kimenet) == 0)
          << "not the start of the report";
    } else {
      EXPECT_EQ(f.statusz, 127);
      EXPECT_EQ(f.kimenet, "");
    }
  }
}

const KorlatEset KorlatEsetek[] = {
    {"SampleOneCpu", false, true},
    {"SampleEveryCpu", false, false},
    {"ReadInPiecesOneCpu", true, true},
    {"ReadInPiecesEveryCpu", true, false},
};

INSTANTIATE_TEST_SUITE_P(Hatarok, NincsMemoriaSemmiKorlatnal,
                         testing::ValuesIn(KorlatEsetek),
                         [](const auto &i) { return i.param.nev; });

// --- A file cut short while it is read ---------------------------------------

Futas Csonkitva(const std::string &tartalom, std::size_t n) {
  return ShimmelOlvasva("CSONKITAS_UTAN", tartalom, n);
}

// The lines that ended before the cut are reported, the cut line is not,
// nor is the total; "Olvasasi hiba", status 1.
TEST(Csonkitas, OlvasasiHibaToredekNelkul) {
  // More than the reader's first block of 256 KiB.
  SokVevo v = SokVevot(20000);
  const std::size_t meret = v.fajl.size();
  struct Eset {
    const char *nev;
    std::size_t hol;
  } esetek[] = {
      {"to nothing", 0},
      {"inside the first line", 7},
      {"at a line end", v.sorvegek[99]},
      {"inside a line in the first block", v.sorvegek[99] + 5},
      {"inside a line beyond the first block", v.sorvegek[15000] + 5},
      // The last line is whole but for its LF: a cut, not a last line
      // without a line end.
      {"before the last LF", meret - 1},
  };
  for (const Eset &e : esetek) {
    SCOPED_TRACE(e.nev);
    Futas f = Csonkitva(v.fajl, e.hol);
    EXPECT_EQ(f.kimenet, Keres + SorokEddig(v, e.hol));
    EXPECT_EQ(f.hibauzenet, "Olvasasi hiba\n");
    EXPECT_EQ(f.statusz, 1);
  }
}

// A file big enough to be read in pieces on several threads, cut short or
// failing to read in the first piece, at a piece's edge, just behind it,
// inside a line of a later piece and before the last LF: the same report as
// when it is read in one go, the lines before the fault and no total.
TEST(Csonkitas, DarabokbanOlvasvaIs) {
  if (ElerhetoProcesszorok() < 2)
    GTEST_SKIP() << "one CPU: the program reads every file in one go";
  SokVevo v = SokVevot(320000);
  const std::size_t meret = v.fajl.size();
  ASSERT_GT(static_cast<long long>(meret), 2 * DarabolasiKuszob);
  const std::size_t hatar = static_cast<std::size_t>(3 * DarabMeret);
  const std::size_t esetek[] = {static_cast<std::size_t>(DarabMeret / 2), hatar,
                                hatar + 1, v.sorvegek[200000] + 7, meret - 1};
  for (const char *valtozo : {"CSONKITAS_UTAN", "HIBAS_OLVASAS_UTAN"}) {
    for (std::size_t hol : esetek) {
      SCOPED_TRACE(std::string(valtozo) + "=" + std::to_string(hol));
      Futas f = ShimmelOlvasva(valtozo, v.fajl, hol);
      std::string elvart = Keres + SorokEddig(v, hol);
      EXPECT_TRUE(f.kimenet == elvart) << f.kimenet.size() << " bytes written, "
                                       << elvart.size() << " expected";
      EXPECT_EQ(f.hibauzenet, "Olvasasi hiba\n");
      EXPECT_EQ(f.statusz, 1);
    }
  }
}

// The shim asked to cut where the file ends anyway changes nothing: the
// failures above come from the cut.
TEST(Csonkitas, AVegenNemCsonkit) {
  SokVevo v = SokVevot(3);
  Futas f = Csonkitva(v.fajl, v.fajl.size());
  EXPECT_EQ(f.kimenet,
            Keres + SorokEddig(v, v.fajl.size()) + Osszeg + "4.5kg\n");
  EXPECT_EQ(f.hibauzenet, "");
  EXPECT_EQ(f.statusz, 0);
}

// --- Output that would block
// ---------------------------------------------------

// Standard output a pipe that does not block, its reader late: the program
// meets a full pipe, waits, and the whole report arrives.
TEST(LassuKimenet, NemBlokkoloCsoKesoOlvasoval) {
  SokVevo v = SokVevot(20000);
  IdeiglenesKonyvtar dir;
  CsovesBeallitas b;
  b.kimenet_nemblokkolo = true;
  b.kesoi_olvaso = true;
  CsovesFutas f = FuttatCsovon(dir.Fajl("f.txt", v.fajl) + "\n", b);
  ASSERT_FALSE(f.lejart);
  EXPECT_EQ(f.futas.hibauzenet, "");
  EXPECT_EQ(f.futas.statusz, 0);
  EXPECT_EQ(f.futas.kimenet,
            Keres + SorokEddig(v, v.fajl.size()) + Osszeg + "30000kg\n");
}

// --- A terminal
// ----------------------------------------------------------------

using Ora = std::chrono::steady_clock;

// Reads from fd into s until s holds vart or the time is up; false when the
// time ran out or the other side closed first.
bool OlvasAmig(int fd, std::string &s, const std::string &vart,
               Ora::time_point hatarido) {
  while (s.find(vart) == std::string::npos) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(hatarido -
                                                                    Ora::now())
                  .count();
    if (ms <= 0)
      return false;
    pollfd p{fd, POLLIN, 0};
    int k = ::poll(&p, 1, static_cast<int>(ms));
    if (k < 0 && errno == EINTR)
      continue;
    if (k <= 0)
      return false;
    char puffer[4096];
    ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false; // a terminal whose other side has closed gives EIO
    s.append(puffer, static_cast<std::size_t>(n));
  }
  return true;
}
// A pseudo-terminal: mester the side the test holds, szolga the side the
// program gets. nullptr, or why there is none here.
const char *PszeudoTerminal(int &mester, int &szolga) {
  mester = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (mester < 0 || ::grantpt(mester) != 0 || ::unlockpt(mester) != 0)
    return "no pseudo-terminal here";
  const char *nev = ::ptsname(mester);
  szolga = nev == nullptr ? -1 : ::open(nev, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (szolga < 0) {
    ::close(mester);
    return "the pseudo-terminal's other side does not open";
  }
  return nullptr;
}

// Standard output a terminal and the sales file a FIFO that is written line
// by line: each report line shows while the FIFO is still open.
TEST(Terminal, MindenSorAmintKesz) {
  int mester, szolga;
  if (const char *miert = PszeudoTerminal(mester, szolga))
    GTEST_SKIP() << miert;
  // Raw, so that the terminal passes the bytes as the program writes them.
  termios t{};
  ASSERT_EQ(::tcgetattr(szolga, &t), 0);
  ::cfmakeraw(&t);
  ASSERT_EQ(::tcsetattr(szolga, TCSANOW, &t), 0);

  IdeiglenesKonyvtar dir;
  std::string fifo = dir.Utvonal() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string bemenet = dir.Fajl("stdin", fifo + "\n");
  std::string hiba = dir.Utvonal() + "/stderr";

  GyermekBeallitas gy;
  gy.bemenet = ::open(bemenet.c_str(), O_RDONLY | O_CLOEXEC);
  gy.kimenet = szolga;
  gy.hibakimenet =
      ::open(hiba.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(gy.bemenet, 0);
  ASSERT_GE(gy.hibakimenet, 0);
  const pid_t pid = ProgramotIndit(gy);
  ::close(gy.bemenet);
  ::close(gy.hibakimenet);
  ::close(szolga);

  auto hatarido = Ora::now() + std::chrono::seconds(60);
  // The FIFO opens for writing once the program has opened it for reading.
  int iro = -1;
  while (iro < 0 && Ora::now() < hatarido) {
    iro = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (iro < 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::string kimenet;
  bool elso = false;
  if (iro >= 0) {
    ::fcntl(iro, F_SETFL, ::fcntl(iro, F_GETFL) & ~O_NONBLOCK);
    const std::string sor = "Anna liszt 2 cukor 1.5\n";
    EXPECT_EQ(::write(iro, sor.data(), sor.size()),
              static_cast<ssize_t>(sor.size()));
    elso = OlvasAmig(mester, kimenet, "Anna vasarolt mennyisege:3.5kg\n",
                     hatarido);
    const std::string masodik = "Bela rizs 3\n";
    EXPECT_EQ(::write(iro, masodik.data(), masodik.size()),
              static_cast<ssize_t>(masodik.size()));
    ::close(iro);
  }
  (void)OlvasAmig(mester, kimenet, Osszeg + "6.5kg\n", hatarido);
  if (Ora::now() >= hatarido)
    ::kill(pid, SIGKILL);
  const int st = Megvar(pid);
  ::close(mester);

  ASSERT_GE(iro, 0) << "the program never opened the FIFO";
  EXPECT_TRUE(elso) << "the first line did not show while the FIFO was open: "
                    << kimenet;
  EXPECT_EQ(kimenet, Keres +
                         "Anna vasarolt mennyisege:3.5kg\n"
                         "Bela vasarolt mennyisege:3kg\n" +
                         Osszeg + "6.5kg\n");
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  EXPECT_EQ(FajlTartalom(hiba), "");
}

// Standard input a terminal, with the lines typed ahead: the rest of the
// line that holds the name is read and dropped, so that the shell never runs
// it as a command, and the next typed line is left for the next reader.
TEST(Terminal, AGepeltSorMaradekaNemMaradMeg) {
  IdeiglenesKonyvtar dir;
  const std::string f = dir.Fajl("eladasok.txt", "Anna liszt 2\n");
  const std::string jelentes =
      Keres + "Anna vasarolt mennyisege:2kg\n" + Osszeg + "2kg\n";
  struct Eset {
    const char *nev;
    std::string gepelt;
    std::string kimenet;
    std::string maradt; // what the next reader of the terminal gets
  } const esetek[] = {
      {"more words behind the name", f + " echo MARADEK\nNEXT\n", jelentes,
       "NEXT\n"},
      {"LF right behind the name", f + "\nNEXT\n", jelentes, "NEXT\n"},
      {"empty lines before the name", "\n \t\n" + f + " x\nNEXT\n", jelentes,
       "NEXT\n"},
      {"a name that opens nothing", "sajat fajl.txt\necho NEXT\n", Keres,
       "echo NEXT\n"},
      // Ctrl-D hands over the line without an LF: nothing more is waited for.
      {"line ended by Ctrl-D", f + " x\x04", jelentes, ""},
  };
  for (const Eset &e : esetek) {
    SCOPED_TRACE(e.nev);
    int mester, szolga;
    if (const char *miert = PszeudoTerminal(mester, szolga))
      GTEST_SKIP() << miert;
    // Line by line, as a shell leaves a terminal for the programs it runs;
    // no echo, so that the typed bytes do not fill the other side.
    termios t{};
    ASSERT_EQ(::tcgetattr(szolga, &t), 0);
    t.c_lflag |= ICANON;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ASSERT_EQ(::tcsetattr(szolga, TCSANOW, &t), 0);
    ASSERT_EQ(::write(mester, e.gepelt.data(), e.gepelt.size()),
              static_cast<ssize_t>(e.gepelt.size()));

    const std::string ki = dir.Utvonal() + "/stdout";
    const std::string hiba = dir.Utvonal() + "/stderr";
    GyermekBeallitas gy;
    gy.bemenet = szolga;
    gy.kimenet =
        ::open(ki.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    gy.hibakimenet =
        ::open(hiba.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(gy.kimenet, 0);
    ASSERT_GE(gy.hibakimenet, 0);
    gy.ebreszto_mp = 60; // a program that waits for more typing fails the test
    const int st = Megvar(ProgramotIndit(gy));
    ::close(gy.kimenet);
    ::close(gy.hibakimenet);
    // What the terminal still holds, as the shell would read it next.
    ::fcntl(szolga, F_SETFL, ::fcntl(szolga, F_GETFL) | O_NONBLOCK);
    char puffer[256];
    ssize_t n = ::read(szolga, puffer, sizeof puffer);
    std::string maradt(puffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    ::close(szolga);
    ::close(mester);

    EXPECT_TRUE(WIFEXITED(st)) << "ended by signal " << WTERMSIG(st);
    EXPECT_EQ(FajlTartalom(ki), e.kimenet);
    EXPECT_EQ(maradt, e.maradt);
  }
}

// From a pipe nothing behind the name is waited for: a pipe that sends the
// name and a blank and stays open gets its report at once.
TEST(Terminal, NyitottCsobolANevUtanNemVar) {
  IdeiglenesKonyvtar dir;
  const std::string f = dir.Fajl("eladasok.txt", "Anna liszt 2\n");
  int cso[2];
  ASSERT_EQ(::pipe(cso), 0);
  const std::string nev = f + " ";
  ASSERT_EQ(::write(cso[1], nev.data(), nev.size()),
            static_cast<ssize_t>(nev.size()));
  CsovesBeallitas b;
  b.bemenet_leiro = cso[0];
  b.idokorlat_mp = 30;
  CsovesFutas futas = FuttatCsovon("", b);
  ::close(cso[0]);
  ::close(cso[1]); // open until the program has ended
  EXPECT_FALSE(futas.lejart);
  EXPECT_EQ(futas.futas.kimenet,
            Keres + "Anna vasarolt mennyisege:2kg\n" + Osszeg + "2kg\n");
  EXPECT_EQ(futas.futas.statusz, 0);
}

} // namespace
