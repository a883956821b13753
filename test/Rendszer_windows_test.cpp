// The Windows platform layer's own calls, which the end-to-end tests reach
// only in part: reading at an offset from several threads at once, the
// number of CPUs, and what the layer says of files, pipes and names.

#include "Futtatas.h"
#include "Rendszer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <thread>
#include <vector>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

// The bytes of a file whose every offset holds a byte of its own pattern,
// so that a piece read from the wrong place shows.
std::string Minta(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
  return s;
}

// The file opened as the program opens its sales file.
class NyitottFajl {
public:
  explicit NyitottFajl(const std::string &ut) : fd(FajlMegnyitas(ut)) {}
  ~NyitottFajl() {
    if (fd >= 0)
      Lezaras(fd);
  }
  NyitottFajl(const NyitottFajl &) = delete;
  NyitottFajl &operator=(const NyitottFajl &) = delete;

  int Fd() const { return fd; }

protected:
  int fd;
};

std::string Olvas(int fd, std::size_t n, long long hol) {
  std::string s(n, '\0');
  long long k = PozicionaltOlvasas(fd, s.data(), n, hol);
  if (k < 0)
    return "<error>";
  s.resize(static_cast<std::size_t>(k));
  return s;
}

TEST(PozicionaltOlvasas, AHelyrolOlvasEsAVegenNullat) {
  IdeiglenesKonyvtar dir;
  NyitottFajl f(dir.Fajl("f.txt", "0123456789"));
  ASSERT_GE(f.Fd(), 0);
  EXPECT_EQ(Olvas(f.Fd(), 4, 3), "3456");
  EXPECT_EQ(Olvas(f.Fd(), 4, 0), "0123");
  EXPECT_EQ(Olvas(f.Fd(), 10, 8), "89");
  EXPECT_EQ(Olvas(f.Fd(), 10, 10), "");
  EXPECT_EQ(Olvas(f.Fd(), 10, 1000), "");
  EXPECT_EQ(Olvas(f.Fd(), 0, 2), "");
}

TEST(PozicionaltOlvasas, HibasLeiroMinuszEgy) {
  char c;
  EXPECT_EQ(PozicionaltOlvasas(-1, &c, 1, 0), -1);
}

// Threads reading one descriptor side by side each get the bytes of their
// own offsets, however their reads interleave.
TEST(PozicionaltOlvasas, SzalakEgymasMellett) {
  const std::string tartalom = Minta(std::size_t{4} << 20);
  IdeiglenesKonyvtar dir;
  NyitottFajl f(dir.Fajl("f.bin", tartalom));
  ASSERT_GE(f.Fd(), 0);
  constexpr int Szalak = 4;
  constexpr std::size_t Darab = 4093; // pieces that straddle every boundary
  std::vector<int> hibak(Szalak, 0);
  std::vector<std::thread> szalak;
  for (int t = 0; t < Szalak; ++t)
    szalak.emplace_back([&, t] {
      std::string puffer(Darab, '\0');
      for (std::size_t hol = t * Darab; hol < tartalom.size();
           hol += Szalak * Darab) {
        long long k = PozicionaltOlvasas(f.Fd(), puffer.data(), Darab,
                                         static_cast<long long>(hol));
        const std::size_t vart = std::min(Darab, tartalom.size() - hol);
        if (k != static_cast<long long>(vart) ||
            puffer.compare(0, vart, tartalom, hol, vart) != 0)
          ++hibak[t];
      }
    });
  for (std::thread &s : szalak)
    s.join();
  for (int t = 0; t < Szalak; ++t)
    EXPECT_EQ(hibak[t], 0) << "thread " << t;
}

// The count against what the process is let run on, set here: the first
// CPU alone, then every CPU of the machine, whose number GetSystemInfo
// gives on its own. The mask the test started with is put back.
TEST(ElerhetoProcesszorok, AzAffinitasSzerint) {
  const HANDLE folyamat = ::GetCurrentProcess();
  DWORD_PTR eredeti = 0;
  DWORD_PTR rendszer = 0;
  ASSERT_TRUE(::GetProcessAffinityMask(folyamat, &eredeti, &rendszer));
  SYSTEM_INFO gep;
  ::GetSystemInfo(&gep);
  ASSERT_GE(gep.dwNumberOfProcessors, 1u);
  // The lowest CPU of the machine.
  const DWORD_PTR elso = rendszer & (~rendszer + 1);
  struct Eset {
    const char *nev;
    DWORD_PTR maszk;
    unsigned vart;
  } esetek[] = {
      {"the first CPU alone", elso, 1},
      {"every CPU", rendszer, static_cast<unsigned>(gep.dwNumberOfProcessors)},
  };
  bool allithato = true;
  for (const Eset &e : esetek) {
    SCOPED_TRACE(e.nev);
    if (!::SetProcessAffinityMask(folyamat, e.maszk)) {
      allithato = false;
      continue;
    }
    EXPECT_EQ(ElerhetoProcesszorok(), e.vart);
  }
  ::SetProcessAffinityMask(folyamat, eredeti);
  if (!allithato)
    GTEST_SKIP() << "the system refused to set the process's affinity mask";
}

TEST(FajlMeret, FajlraAMereteCsoreMinuszEgy) {
  IdeiglenesKonyvtar dir;
  NyitottFajl f(dir.Fajl("f.txt", std::string(12345, 'x')));
  ASSERT_GE(f.Fd(), 0);
  EXPECT_EQ(FajlMeret(f.Fd()), 12345);
  EXPECT_FALSE(Terminal(f.Fd()));
  int cso[2];
  ASSERT_EQ(::_pipe(cso, 4096, _O_BINARY), 0);
  EXPECT_EQ(FajlMeret(cso[0]), -1);
  EXPECT_FALSE(Terminal(cso[0]));
  ::_close(cso[0]);
  ::_close(cso[1]);
}

TEST(FajlMegnyitas, KonyvtaratEsNulBajtosNevetNemNyit) {
  IdeiglenesKonyvtar dir;
  const std::string ut = dir.Fajl("ab", "Anna x 1\n");
  NyitottFajl jo(ut);
  EXPECT_GE(jo.Fd(), 0);
  NyitottFajl konyvtar(dir.Utvonal());
  EXPECT_EQ(konyvtar.Fd(), -1);
  NyitottFajl nul(ut + std::string(1, '\0') + "x");
  EXPECT_EQ(nul.Fd(), -1);
}

// The ANSI file functions take a path of at most 259 characters: MAX_PATH,
// 260 as Windows documents it, counts the terminating NUL. UtvonalKorlat
// says so in a single-byte code page (in one of more bytes a character,
// names of more bytes may open), and a name of that length opens. That a
// longer one does not is Windows's own rule, which Wine does not keep: the
// value is checked against the documented one, written out here.
TEST(UtvonalKorlat, AzAnsiKorlat) {
  CPINFO cp;
  if (!::GetCPInfo(CP_ACP, &cp) || cp.MaxCharSize != 1)
    GTEST_SKIP() << "the ANSI code page is not single-byte";
  constexpr std::size_t Leghosszabb = 259;
  EXPECT_EQ(UtvonalKorlat(), Leghosszabb);
  // A folder of 100 characters, so that no part of the name is longer than
  // a file system takes (255).
  IdeiglenesKonyvtar dir;
  const std::string mappa = dir.Utvonal() + "\\" + std::string(100, 'm');
  ASSERT_TRUE(::CreateDirectoryA(mappa.c_str(), nullptr));
  const std::string eleje = mappa + "\\";
  ASSERT_LT(eleje.size() + 8, Leghosszabb);
  ASSERT_GT(eleje.size() + 255, Leghosszabb);
  const std::string ut = eleje + std::string(Leghosszabb - eleje.size(), 'n');
  ASSERT_EQ(ut.size(), Leghosszabb);
  HANDLE h = ::CreateFileA(ut.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot make the file";
  ::CloseHandle(h);
  NyitottFajl f(ut);
  EXPECT_GE(f.Fd(), 0);
}

} // namespace
