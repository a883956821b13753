// The limits of the control groups read from trees of files laid out as a
// system shows them: version 1 hierarchies, the unified version 2 one, both,
// containers that see only their part, files that cannot be read.

#include "Vezerlocsoport.h"

#include "Futtatas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr long long MiB = 1LL << 20;

// A file of the tree and its contents; a path ending in / is a folder, as
// the kernel's file would be unreadable if it were one.
using Fajlok = std::vector<std::pair<std::string, std::string>>;

struct CsoportEset {
  const char *nev;
  Fajlok fajlok;
  long long processzor_ezred;
  long long memoria_hely;
};

void PrintTo(const CsoportEset &e, std::ostream *os) { *os << e.nev; }

// The tree under a fresh folder, removed with the object.
class Fa {
public:
  explicit Fa(const Fajlok &fajlok) {
    for (const auto &[ut, tartalom] : fajlok) {
      const fs::path p = fs::path(dir.Utvonal()) / fs::path(ut).relative_path();
      if (!ut.empty() && ut.back() == '/') {
        fs::create_directories(p);
        continue;
      }
      fs::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << tartalom;
    }
  }

  const std::string &Gyoker() const { return dir.Utvonal(); }

protected:
  IdeiglenesKonyvtar dir;
};

// The mounts of a system with version 1 hierarchies for cpu and memory and
// the unified one beside them, each mounted whole.
const std::string KevertCsatolas =
    "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw,nosuid shared:9 - cgroup "
    "cgroup rw,cpu,cpuacct\n"
    "38 36 0:34 / /sys/fs/cgroup/cpuset rw,relatime - cgroup cgroup "
    "rw,cpuset\n"
    "40 36 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup "
    "rw,memory\n"
    "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";

// A system with the unified hierarchy alone.
const std::string V2Csatolas =
    "25 1 0:22 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:4 - "
    "cgroup2 cgroup2 rw,nsdelegate\n"
    "26 1 259:1 / / rw,relatime - ext4 /dev/root rw\n";

const std::string V2Csoport = "0::/szolgaltatas/munka\n";
const std::string V2Mappa = "/sys/fs/cgroup/szolgaltatas/munka";
const std::string V2Szulo = "/sys/fs/cgroup/szolgaltatas";

const std::string V1Csoport = "12:memory:/kontener/belso\n"
                              "4:cpu,cpuacct:/kontener/belso\n"
                              "3:cpuset:/\n"
                              "1:name=systemd:/kontener/belso\n"
                              "0::/kontener/belso\n";
const std::string V1Cpu = "/sys/fs/cgroup/cpu,cpuacct/kontener/belso";
const std::string V1CpuSzulo = "/sys/fs/cgroup/cpu,cpuacct/kontener";
const std::string V1Memoria = "/sys/fs/cgroup/memory/kontener/belso";
const std::string V1MemoriaSzulo = "/sys/fs/cgroup/memory/kontener";

// A memory.stat of a group that holds tartott bytes the kernel cannot take
// back (as anonymous memory) and gyorsitotar bytes of page cache on the file
// lists.
std::string V2Stat(long long tartott, long long gyorsitotar) {
  return "anon " + std::to_string(tartott) + "\nfile " +
         std::to_string(gyorsitotar) + "\nactive_file " +
         std::to_string(gyorsitotar / 2) + "\ninactive_file " +
         std::to_string(gyorsitotar - gyorsitotar / 2) + "\n";
}
std::string V1Stat(long long tartott, long long gyorsitotar,
                   long long felette = 9223372036854771712LL) {
  return "cache 1\nrss 2\nhierarchical_memory_limit " +
         std::to_string(felette) + "\ntotal_cache " +
         std::to_string(gyorsitotar) + "\ntotal_rss " +
         std::to_string(tartott) + "\ntotal_active_file " +
         std::to_string(gyorsitotar / 2) + "\ntotal_inactive_file " +
         std::to_string(gyorsitotar - gyorsitotar / 2) + "\n";
}

const std::string V1Nincs = "9223372036854771712\n";

class Korlatok : public testing::TestWithParam<CsoportEset> {};

TEST_P(Korlatok, AFajlokbol) {
  const CsoportEset &e = GetParam();
  Fa fa(e.fajlok);
  const VezerlocsoportKorlat k = VezerlocsoportKorlatok(fa.Gyoker());
  EXPECT_EQ(k.processzor_ezred, e.processzor_ezred);
  EXPECT_EQ(k.memoria_hely, e.memoria_hely);
}

const CsoportEset CsoportEsetek[] = {
    {"NoCgroupFiles", {{"/proc/self/", ""}}, -1, -1},
    {"NoLimitsV2",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/cpu.max", "max 100000\n"},
      {V2Mappa + "/memory.max", "max\n"},
      {V2Mappa + "/memory.current", "123456\n"},
      {V2Mappa + "/memory.stat", V2Stat(100, 100)}},
     -1,
     -1},
    {"FractionalQuotaV2",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/cpu.max", "150000 100000\n"}},
     1500,
     -1},
    {"TighterAncestorV2",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/cpu.max", "400000 100000\n"},
      {V2Szulo + "/cpu.max", "50000 100000\n"},
      {V2Mappa + "/memory.max", std::to_string(512 * MiB) + "\n"},
      {V2Mappa + "/memory.current", std::to_string(10 * MiB) + "\n"},
      {V2Szulo + "/memory.max", std::to_string(100 * MiB) + "\n"},
      {V2Szulo + "/memory.current", std::to_string(40 * MiB) + "\n"},
      {V2Szulo + "/memory.stat", V2Stat(10 * MiB, 30 * MiB)}},
     500,
     90 * MiB},
    {"LooserAncestorV2",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/cpu.max", "200000 100000\n"},
      {V2Szulo + "/cpu.max", "800000 100000\n"},
      {V2Mappa + "/memory.max", std::to_string(64 * MiB) + "\n"},
      {V2Mappa + "/memory.current", std::to_string(4 * MiB) + "\n"},
      {V2Mappa + "/memory.stat", V2Stat(4 * MiB, 0)},
      {V2Szulo + "/memory.max", std::to_string(512 * MiB) + "\n"},
      {V2Szulo + "/memory.current", std::to_string(4 * MiB) + "\n"}},
     2000,
     60 * MiB},
    // The group's own files cannot be read (folders where files belong):
    // its ancestor's limits still hold, and the usage unknown leaves the
    // whole limit as room.
    {"UnreadableFilesV2",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/cpu.max/", ""},
      {V2Mappa + "/memory.max/", ""},
      {V2Szulo + "/cpu.max", "300000 100000\n"},
      {V2Szulo + "/memory.max", std::to_string(256 * MiB) + "\n"},
      {V2Szulo + "/memory.current/", ""}},
     3000,
     256 * MiB},
    {"GarbledFilesLimitNothing",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/cpu.max", "-5 100000\n"},
      {V2Szulo + "/cpu.max", "100000 0\n"},
      {V2Mappa + "/memory.max", "sok\n"}},
     -1,
     -1},
    // Page cache is memory the kernel takes back: the room is the limit
    // less what the group holds besides it.
    {"MemoryLimitWithPageCacheV2",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/memory.max", std::to_string(100 * MiB) + "\n"},
      {V2Mappa + "/memory.current", std::to_string(82 * MiB) + "\n"},
      {V2Mappa + "/memory.stat", V2Stat(30 * MiB, 50 * MiB)}},
     -1,
     70 * MiB},
    // Page cache off the file lists (tmpfs, shared memory) and the kernel's
    // memory for the group count; the counter's pages charged ahead to
    // CPUs do not.
    {"ShmemAndKernelMemoryCountV2",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/memory.max", std::to_string(100 * MiB) + "\n"},
      {V2Mappa + "/memory.current", std::to_string(40 * MiB) + "\n"},
      {V2Mappa + "/memory.stat",
       "anon " + std::to_string(10 * MiB) + "\nfile " +
           std::to_string(30 * MiB) + "\nkernel " + std::to_string(2 * MiB) +
           "\nshmem " + std::to_string(5 * MiB) + "\nactive_file " +
           std::to_string(15 * MiB) + "\ninactive_file " +
           std::to_string(10 * MiB) + "\n"}},
     -1,
     83 * MiB},
    // Where memory.stat does not tell, the counter does.
    {"CounterWithoutStatV2",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/memory.max", std::to_string(100 * MiB) + "\n"},
      {V2Mappa + "/memory.current", std::to_string(40 * MiB) + "\n"},
      {V2Mappa + "/memory.stat", "anon 1\n"}},
     -1,
     60 * MiB},
    {"OverTheLimitLeavesNoRoom",
     {{"/proc/self/cgroup", V2Csoport},
      {"/proc/self/mountinfo", V2Csatolas},
      {V2Mappa + "/memory.max", std::to_string(10 * MiB) + "\n"},
      {V2Mappa + "/memory.current", std::to_string(12 * MiB) + "\n"},
      {V2Mappa + "/memory.stat", V2Stat(11 * MiB, MiB)}},
     -1,
     0},
    // Version 1 for cpu and memory and the unified hierarchy beside them,
    // with a limit of its own: the tightest of all counts.
    {"V1AndV2BothMounted",
     {{"/proc/self/cgroup", V1Csoport},
      {"/proc/self/mountinfo", KevertCsatolas},
      {V1Cpu + "/cpu.cfs_quota_us", "250000\n"},
      {V1Cpu + "/cpu.cfs_period_us", "100000\n"},
      {V1CpuSzulo + "/cpu.cfs_quota_us", "-1\n"},
      {V1CpuSzulo + "/cpu.cfs_period_us", "100000\n"},
      {V1Memoria + "/memory.limit_in_bytes", std::to_string(200 * MiB) + "\n"},
      {V1Memoria + "/memory.usage_in_bytes", std::to_string(50 * MiB) + "\n"},
      {V1Memoria + "/memory.stat", V1Stat(20 * MiB, 30 * MiB)},
      {V1MemoriaSzulo + "/memory.limit_in_bytes", V1Nincs},
      {"/sys/fs/cgroup/unified/kontener/belso/cpu.max", "120000 100000\n"},
      {"/sys/fs/cgroup/unified/kontener/belso/memory.max",
       std::to_string(500 * MiB) + "\n"}},
     1200,
     180 * MiB},
    // The tightest limit of version 1's ancestors, those hidden from the
    // process too, set against the group's own memory.
    {"V1HiddenAncestorLimit",
     {{"/proc/self/cgroup", V1Csoport},
      {"/proc/self/mountinfo", KevertCsatolas},
      {V1Memoria + "/memory.limit_in_bytes", V1Nincs},
      {V1Memoria + "/memory.usage_in_bytes", std::to_string(8 * MiB) + "\n"},
      {V1Memoria + "/memory.stat", V1Stat(6 * MiB, 2 * MiB, 64 * MiB)}},
     -1,
     58 * MiB},
    // A container sees only its part of each hierarchy, mounted at the
    // usual place: its own group is the mount's root, and what lies above
    // it on the host is not read.
    {"ContainerSeesItsOwnPart",
     {{"/proc/self/cgroup",
       "4:memory:/docker/abc\n3:cpu,cpuacct:/docker/abc\n"},
      {"/proc/self/mountinfo",
       "600 500 0:50 /docker/abc /sys/fs/cgroup/memory ro,nosuid - cgroup "
       "cgroup rw,memory\n"
       "601 500 0:51 /docker/abc /sys/fs/cgroup/cpu\\040acct ro,nosuid - "
       "cgroup cgroup rw,cpu,cpuacct\n"},
      {"/sys/fs/cgroup/memory/memory.limit_in_bytes",
       std::to_string(300 * MiB) + "\n"},
      {"/sys/fs/cgroup/memory/memory.usage_in_bytes",
       std::to_string(100 * MiB) + "\n"},
      {"/sys/fs/cgroup/memory/memory.stat", V1Stat(20 * MiB, 80 * MiB)},
      {"/sys/memory.limit_in_bytes", std::to_string(MiB) + "\n"},
      {"/sys/fs/cgroup/cpu acct/cpu.cfs_quota_us", "50000\n"},
      {"/sys/fs/cgroup/cpu acct/cpu.cfs_period_us", "100000\n"},
      {"/sys/fs/cgroup/cpu.cfs_quota_us", "1000\n"},
      {"/sys/fs/cgroup/cpu.cfs_period_us", "100000\n"}},
     500,
     280 * MiB},
    // The group lies outside the part of the hierarchy that is mounted:
    // nothing of it can be read.
    {"GroupOutsideTheMount",
     {{"/proc/self/cgroup", "0::/mas/hely\n"},
      {"/proc/self/mountinfo",
       "25 1 0:22 /szolgaltatas /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"/sys/fs/cgroup/cpu.max", "100000 100000\n"},
      {"/sys/fs/cgroup/hely/cpu.max", "100000 100000\n"}},
     -1,
     -1},
};

INSTANTIATE_TEST_SUITE_P(Vezerlocsoport, Korlatok,
                         testing::ValuesIn(CsoportEsetek),
                         [](const auto &i) { return i.param.nev; });

TEST(Vezerlocsoport, KvotaProcesszorai) {
  const std::pair<long long, unsigned> esetek[] = {
      {-1, 0},   {1, 1},    {500, 1},  {1000, 1}, {1249, 1}, {1499, 1},
      {1500, 2}, {2000, 2}, {2499, 2}, {2500, 3}, {4000, 4}, {15999, 16}};
  for (const auto &[ezred, cpu] : esetek)
    EXPECT_EQ(KvotaProcesszorai(ezred), cpu) << ezred;
}

} // namespace
