// The limits that the control groups (cgroups) holding this process set on
// it, as a container or a service manager sets them: a share of CPU time (a
// quota a period) and a memory limit. Linux knows them; elsewhere the files
// are not there, and nothing is limited.
#pragma once

#include <string>

struct VezerlocsoportKorlat {
  // The CPU time that the tightest quota on the process's groups gives, in
  // thousandths of a CPU (a quota of 150000 in a period of 100000: 1500);
  // -1 when no group sets a quota.
  long long processzor_ezred = -1;
  // What the tightest memory limit on the process's groups still leaves, in
  // bytes: each limit less what its group holds that the kernel cannot take
  // back, the least of them; -1 when no group sets a limit.
  long long memoria_hely = -1;
};

// Reads the limits of the groups that hold this process and of each of
// their ancestors visible to it, in both kinds of hierarchy (version 1, a
// hierarchy a controller, and the unified version 2; both may be mounted
// at once). gyoker is prefixed to every path read: "" on the system itself,
// a folder laid out like / for a test. gyoker/proc/self/cgroup names the
// groups, gyoker/proc/self/mountinfo where each hierarchy is mounted (the
// mount points differ from system to system, and a container mounts only
// its own part of a hierarchy). A file that is missing or cannot be read
// limits nothing.
//
// What the kernel cannot take back from a group is what its memory.stat
// counts less the page cache on the file lists, which the kernel drops when
// the group needs room: the process's own anonymous memory, the other
// processes' of the group, files kept in memory (tmpfs, shared memory: no
// swap takes them) and, in version 2, the kernel's own memory for the group
// are all left in. The page cache of the sales file being read is not: it
// is given back as the file is read on. Nor are the pages that the group's
// counter has charged ahead to each CPU its processes ran on, which would
// make the room depend on where they ran.
VezerlocsoportKorlat VezerlocsoportKorlatok(const std::string &gyoker);

// The number of CPUs that a quota of ezred thousandths of a CPU is worth to
// the report: the nearest whole number, a half rounded up, and at least 1;
// 0 for no quota (-1). Two threads already make a report in pieces faster
// than one thread under a quota of 1.5 CPUs; under 1.25 they are not.
unsigned KvotaProcesszorai(long long ezred);
