// The limits of the process's control groups, read from the files that the
// kernel shows of them.

#include "Vezerlocsoport.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A version 1 memory limit at or above this is none: the kernel shows "no
// limit" as the largest count of pages it keeps, in bytes, just under
// 2^63.
constexpr long long NincsV1Korlat = 1LL << 62;

// The files read are the kernel's, small; one longer than this is no file
// of it.
constexpr std::size_t LegnagyobbFajl = std::size_t{16} << 20;

// The whole of a small file of the kernel's; false when it cannot be read.
// A folder, a missing file and a file without read access are alike here.
bool Beolvas(const std::string &ut, std::string &tartalom) {
  std::FILE *f = std::fopen(ut.c_str(), "rb");
  if (f == nullptr)
    return false;
  // Read straight into puffer: a buffer of the stream's would be memory
  // taken at the start for nothing.
  std::setvbuf(f, nullptr, _IONBF, 0);
  tartalom.clear();
  char puffer[4096];
  std::size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0 &&
         tartalom.size() < LegnagyobbFajl)
    tartalom.append(puffer, n);
  const bool jo = !std::ferror(f) && tartalom.size() < LegnagyobbFajl;
  std::fclose(f);
  return jo;
}

// A count of decimal digits at the front of s, in [0, LLONG_MAX]; false for
// anything else (a sign, no digit, an overflow).
bool Szam(std::string_view s, long long &ertek) {
  std::size_t i = 0;
  long long n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (n > (LLONG_MAX - (s[i] - '0')) / 10)
      return false;
    n = n * 10 + (s[i] - '0');
  }
  if (i == 0)
    return false;
  ertek = n;
  return true;
}

// The words of a line, split by blanks, as views into it.
std::vector<std::string_view> Szavak(std::string_view sor) {
  std::vector<std::string_view> szavak;
  std::size_t i = 0;
  for (;;) {
    while (i < sor.size() && (sor[i] == ' ' || sor[i] == '\t'))
      ++i;
    if (i == sor.size())
      return szavak;
    const std::size_t eleje = i;
    while (i < sor.size() && sor[i] != ' ' && sor[i] != '\t')
      ++i;
    szavak.push_back(sor.substr(eleje, i - eleje));
  }
}

// Hands each line of s, without its LF, to sor.
template <typename Sor> void Soronkent(std::string_view s, Sor sor) {
  while (!s.empty()) {
    const std::size_t lf = s.find('\n');
    sor(s.substr(0, lf));
    if (lf == std::string_view::npos)
      return;
    s.remove_prefix(lf + 1);
  }
}

// The value of the line "kulcs N" of a flat keyed file (memory.stat).
bool Kulcsos(std::string_view tartalom, std::string_view kulcs,
             long long &ertek) {
  bool talalt = false;
  Soronkent(tartalom, [&](std::string_view sor) {
    if (!talalt && sor.size() > kulcs.size() &&
        sor.substr(0, kulcs.size()) == kulcs && sor[kulcs.size()] == ' ')
      talalt = Szam(sor.substr(kulcs.size() + 1), ertek);
  });
  return talalt;
}

// A path of mountinfo with the kernel's escapes (\040 for a blank, \011,
// \012, \134) turned back into their bytes.
std::string Visszaalakit(std::string_view s) {
  std::string ki;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' &&
        s[i + 1] <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7' &&
        s[i + 3] >= '0' && s[i + 3] <= '7') {
      ki += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 +
                              (s[i + 3] - '0'));
      i += 3;
    } else {
      ki += s[i];
    }
  }
  return ki;
}

// True when the comma-separated list holds elem.
bool Listaban(std::string_view lista, std::string_view elem) {
  while (!lista.empty()) {
    const std::size_t v = lista.find(',');
    if (lista.substr(0, v) == elem)
      return true;
    if (v == std::string_view::npos)
      break;
    lista.remove_prefix(v + 1);
  }
  return false;
}

// A hierarchy as this process sees it: its kind, and the folders of the
// process's group and of each visible ancestor, the group's own first.
struct Hierarchia {
  bool v2 = false;
  std::vector<std::string> mappak;
};

// The folders from the group's own up to the mount point, where the part of
// the hierarchy that this process sees begins.
std::vector<std::string> Mappak(const std::string &csatolas,
                                const std::string &alatta) {
  std::vector<std::string> mappak;
  std::string ut = alatta;
  for (;;) {
    mappak.push_back(csatolas + ut);
    if (ut.empty())
      break;
    const std::size_t per = ut.rfind('/');
    ut.erase(per == std::string::npos ? 0 : per);
  }
  return mappak;
}

// The hierarchies of the controller (v1: "cpu", "memory") and the unified
// one (v2) that hold this process, with their folders under gyoker.
std::vector<Hierarchia> Hierarchiak(const std::string &gyoker,
                                    std::string_view vezerlo) {
  std::vector<Hierarchia> ki;
  std::string csoportok, csatolasok;
  if (!Beolvas(gyoker + "/proc/self/cgroup", csoportok) ||
      !Beolvas(gyoker + "/proc/self/mountinfo", csatolasok))
    return ki;
  // The process's group in the hierarchy of the controller, and in the
  // unified one: "ID:CONTROLLERS:PATH", v2 with no controllers.
  std::string v1_ut, v2_ut;
  bool v1 = false, v2 = false;
  Soronkent(csoportok, [&](std::string_view sor) {
    const std::size_t a = sor.find(':');
    const std::size_t b =
        a == std::string_view::npos ? a : sor.find(':', a + 1);
    if (b == std::string_view::npos)
      return;
    const std::string_view vezerlok = sor.substr(a + 1, b - a - 1);
    if (vezerlok.empty() && sor.substr(0, a) == "0") {
      v2 = true;
      v2_ut = sor.substr(b + 1);
    } else if (Listaban(vezerlok, vezerlo)) {
      v1 = true;
      v1_ut = sor.substr(b + 1);
    }
  });
  // Each mount of a hierarchy: "ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS
  // [OPTIONAL...] - TYPE SOURCE SUPEROPTIONS". ROOT is the part of the
  // hierarchy mounted there; the group is seen there when its path lies
  // under ROOT.
  bool v1_kesz = false, v2_kesz = false;
  Soronkent(csatolasok, [&](std::string_view sor) {
    const std::vector<std::string_view> sz = Szavak(sor);
    const auto kotojel = std::find(sz.begin(), sz.end(), "-");
    if (sz.size() < 5 || kotojel == sz.end() || sz.end() - kotojel < 2)
      return;
    const std::string_view tipus = *(kotojel + 1);
    const bool ez_v2 = tipus == "cgroup2";
    if (ez_v2 ? !v2 || v2_kesz
              : tipus != "cgroup" || !v1 || v1_kesz || sz.end() - kotojel < 4 ||
                    !Listaban(*(kotojel + 3), vezerlo))
      return;
    const std::string gy = Visszaalakit(sz[3]);
    const std::string &ut = ez_v2 ? v2_ut : v1_ut;
    std::string alatta;
    if (gy == "/")
      alatta = ut == "/" ? "" : ut;
    else if (ut.compare(0, gy.size(), gy) == 0 &&
             (ut.size() == gy.size() || ut[gy.size()] == '/'))
      alatta = ut.substr(gy.size());
    else
      return; // another part of the hierarchy: the group is not there
    if (alatta.find("/..") != std::string::npos)
      return;
    ki.push_back({ez_v2, Mappak(gyoker + Visszaalakit(sz[4]), alatta)});
    (ez_v2 ? v2_kesz : v1_kesz) = true;
  });
  return ki;
}

// The quota of a folder, in thousandths of a CPU; false when it sets none.
bool Kvota(const Hierarchia &h, const std::string &mappa, long long &ezred) {
  std::string s;
  long long kvota = 0, periodus = 0;
  if (h.v2) {
    // "max PERIOD" or "QUOTA PERIOD"
    if (!Beolvas(mappa + "/cpu.max", s))
      return false;
    const std::vector<std::string_view> sz = Szavak(s);
    if (sz.size() != 2 || !Szam(sz[0], kvota) || !Szam(sz[1], periodus))
      return false;
  } else {
    // -1 for none
    std::string p;
    if (!Beolvas(mappa + "/cpu.cfs_quota_us", s) ||
        !Beolvas(mappa + "/cpu.cfs_period_us", p) || !Szam(s, kvota) ||
        !Szam(p, periodus))
      return false;
  }
  if (kvota <= 0 || periodus <= 0)
    return false;
  ezred = kvota > LLONG_MAX / 1000 ? LLONG_MAX : kvota * 1000 / periodus;
  return true;
}

// The memory that memory.stat says a group holds and the kernel cannot take
// back (see MemoriaHely); false when the file lacks a field that counts.
bool Tartott(const Hierarchia &h, std::string_view stat, long long &tartott) {
  const char *const v1[] = {"total_rss", "total_cache", "total_active_file",
                            "total_inactive_file"};
  const char *const v2[] = {"anon", "file", "active_file", "inactive_file"};
  long long n[4];
  for (int i = 0; i < 4; ++i)
    if (!Kulcsos(stat, h.v2 ? v2[i] : v1[i], n[i]))
      return false;
  tartott = n[0] + std::max(0LL, n[1] - n[2] - n[3]);
  if (h.v2) {
    // "kernel" where the kernel sums it, else its parts.
    long long k;
    if (Kulcsos(stat, "kernel", k))
      tartott += k;
    else
      for (const char *resz :
           {"kernel_stack", "pagetables", "slab_unreclaimable", "sock"})
        if (Kulcsos(stat, resz, k))
          tartott += k;
  }
  return true;
}

// What the memory limit of a folder leaves; false when it sets none.
bool MemoriaHely(const Hierarchia &h, const std::string &mappa,
                 long long &hely) {
  std::string s, stat;
  long long korlat = LLONG_MAX;
  if (Beolvas(mappa + (h.v2 ? "/memory.max" : "/memory.limit_in_bytes"), s))
    (void)Szam(s, korlat); // "max": none
  const bool van_stat = Beolvas(mappa + "/memory.stat", stat);
  // Version 1 also tells the tightest limit of the group's ancestors, those
  // hidden from the process (above a container's part of the hierarchy)
  // too; it is set against this group's memory, the least that they hold.
  long long felette;
  if (!h.v2 && van_stat && Kulcsos(stat, "hierarchical_memory_limit", felette))
    korlat = std::min(korlat, felette);
  if (korlat >= (h.v2 ? LLONG_MAX : NincsV1Korlat))
    return false;
  // What the group holds that the kernel cannot take back, from
  // memory.stat: its anonymous memory, its page cache less the part on the
  // file lists (tmpfs and shared memory stay, as no swap takes them), and in
  // version 2 the kernel's memory for it. The counter of memory.current and
  // memory.usage_in_bytes also holds pages charged ahead to each CPU on
  // which the group's processes ran, which would make the room depend on
  // where they ran; it counts only where memory.stat does not tell, and
  // where neither can, the whole limit is room, as nothing tells otherwise.
  long long hasznalt = 0;
  if (!(van_stat && Tartott(h, stat, hasznalt)) &&
      !(Beolvas(mappa + (h.v2 ? "/memory.current" : "/memory.usage_in_bytes"),
                s) &&
        Szam(s, hasznalt)))
    hasznalt = 0;
  hely = std::max(0LL, korlat - hasznalt);
  return true;
}

// The least that olvas reads in the folders of the controller's
// hierarchies, the tightest limit; -1 when no folder sets one.
long long Legszigorubb(const std::string &gyoker, std::string_view vezerlo,
                       bool (*olvas)(const Hierarchia &, const std::string &,
                                     long long &)) {
  long long legkisebb = -1;
  for (const Hierarchia &h : Hierarchiak(gyoker, vezerlo))
    for (const std::string &mappa : h.mappak) {
      long long ertek;
      if (olvas(h, mappa, ertek) && (legkisebb < 0 || ertek < legkisebb))
        legkisebb = ertek;
    }
  return legkisebb;
}

} // namespace

VezerlocsoportKorlat VezerlocsoportKorlatok(const std::string &gyoker) {
  return {Legszigorubb(gyoker, "cpu", Kvota),
          Legszigorubb(gyoker, "memory", MemoriaHely)};
}

unsigned KvotaProcesszorai(long long ezred) {
  if (ezred < 0)
    return 0;
  const long long kozeli = ezred / 1000 + (ezred % 1000 >= 500 ? 1 : 0);
  return kozeli < 1
             ? 1u
             : static_cast<unsigned>(std::min<long long>(kozeli, UINT_MAX));
}
