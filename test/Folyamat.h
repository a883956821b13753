// A child process of the tests, on POSIX systems: the one place that forks
// and prepares the child (its standard streams, its environment, its limits,
// its CPU) before it runs the built program or a function of the test. Every
// run of the program in the tests starts here, so that every run gets the
// same environment.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct GyermekBeallitas {
  // The descriptors that become the child's standard input, output and
  // error; -1 leaves the test's own. They may be close-on-exec: the child
  // inherits them at 0, 1 and 2 all the same.
  int bemenet = -1;
  int kimenet = -1;
  int hibakimenet = -1;
  // Set on top of the test's own environment with the variables of
  // SemlegesValtozok removed.
  std::vector<std::pair<std::string, std::string>> kornyezet;
  // Variables removed from the environment after that.
  std::vector<std::string> torolt;
  // The working directory; the test's own when empty.
  std::string konyvtar;
  // The address space is limited to this many bytes (RLIMIT_AS), and the
  // child dumps no core; no limit when 0. Wider than a 32-bit size_t, as
  // the limits are.
  unsigned long long memoria_korlat = 0;
  // The stack is limited to this many bytes (RLIMIT_STACK); no limit when 0.
  unsigned long long verem_korlat = 0;
  // The child may run on one CPU only, the first it may run on now, as
  // `taskset -c` would hold it. Linux only (see EgyProcesszorLehet).
  bool egy_processzor = false;
  // The child may run on two CPUs only, the first two it may run on now, as
  // `taskset -c A,B` would hold it; it then fails to start where it may
  // run on fewer. Linux only.
  bool ket_processzor = false;
  // Standard output does not block: a write to a full pipe fails with
  // EAGAIN instead of waiting.
  bool kimenet_nemblokkolo = false;
  // SIGPIPE ignored, so that a write to a closed pipe fails with EPIPE
  // instead of ending the child; else its default, whatever the test's is.
  bool sigpipe_ignoralva = false;
  // SIGALRM ends the child after this many seconds; never when 0.
  unsigned ebreszto_mp = 0;
  // The cgroup.procs files of control groups (cgroups) that the child
  // joins, one a hierarchy: it then runs under their limits, as in a
  // container. Linux only.
  std::vector<std::string> csoportok;
};

// Whether a child can be held to one CPU here.
bool EgyProcesszorLehet();

// Forks a child prepared as b says, which runs munka and ends with the
// status munka returns, or with 127 when it cannot be prepared. Throws when
// the fork fails. The test process must be single-threaded, or munka may
// call only what is safe after a fork in a threaded process.
pid_t GyermekIndit(const GyermekBeallitas &b,
                   const std::function<int()> &munka);

// The same child, running the built program (ProgramParancs); 127 when it
// cannot be started.
pid_t ProgramotIndit(const GyermekBeallitas &b);

// Waits until the child has ended; its wait status.
int Megvar(pid_t pid);

// munka in a child prepared as b says, waited for: the wait status. For code
// of the test that must run under what would change the test process for
// good (a limit).
int GyermekbenFuttat(const GyermekBeallitas &b,
                     const std::function<int()> &munka);
