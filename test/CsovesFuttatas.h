// Runs the built program with its standard input and output on pipes, for
// the tests of failing output and of resource use: the test decides when the
// program gets its file name and when its output pipe is closed, and learns
// how much memory the program used at its peak.
#pragma once

#include "Folyamat.h"
#include "Futtatas.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct CsovesBeallitas {
  // Bytes of standard output read before the pipe is closed; all of them
  // (until the program closes it) when npos.
  std::size_t olvasando = std::string::npos;
  // The input goes to standard input only once the output pipe is closed,
  // so that every write after the prompt meets a closed pipe.
  bool bemenet_zaras_utan = false;
  // The program starts with SIGPIPE ignored, so that a write to a closed
  // pipe fails with EPIPE instead of killing it.
  bool sigpipe_ignoralva = false;
  // Extra environment variables, set on top of the test's own environment
  // with the variables of SemlegesValtozok removed.
  std::vector<std::pair<std::string, std::string>> kornyezet;
  // Seconds after which the program counts as hung and is killed.
  int idokorlat_mp = 120;
  // The program's address space is limited to this many bytes
  // (RLIMIT_AS), and it dumps no core; no limit when 0.
  std::size_t memoria_korlat = 0;
  // The program's stack is limited to this many bytes (RLIMIT_STACK); no
  // limit when 0.
  std::size_t verem_korlat = 0;
  // The program may run on one CPU only, the first it may run on now, as
  // `taskset -c` would hold it: it then reads every file in one go. Linux
  // only (see EgyProcesszorLehet).
  bool egy_processzor = false;
  // The program may run on two CPUs only, the first two it may run on now,
  // as `taskset -c A,B` would hold it. Linux only, and where the test may
  // run on two CPUs at least.
  bool ket_processzor = false;
  // When not -1, the program's standard input is this descriptor instead
  // of a pipe, and bemenet is not used. The program shares its offset, so
  // the test learns how far the program read it.
  int bemenet_leiro = -1;
  // The output pipe does not block the program: a write to a full pipe
  // fails with EAGAIN instead of waiting.
  bool kimenet_nemblokkolo = false;
  // Folders of control groups (cgroups) that the program joins before it
  // starts, one a hierarchy: it then runs under their limits, as in a
  // container. Linux only.
  std::vector<std::string> csoportok;
  // The test starts reading the output only once the program has filled
  // half the pipe, and a moment after that, so that the program meets a
  // full pipe.
  bool kesoi_olvaso = false;
};

struct CsovesFutas {
  Futas futas;         // kimenet: what was read from the output pipe
  bool lejart = false; // it was still running at the time limit
  long csucs_kib = 0;  // the program's peak resident memory, in KiB
};

CsovesFutas FuttatCsovon(const std::string &bemenet,
                         const CsovesBeallitas &beallitas = {});

// The program's report of the file at ut, prompt included, held to one CPU,
// where it reads every file in one go: the one-thread report that a run on
// every CPU is held against. It is started as every other run is, so that
// the two see the same environment whatever the test's own. Linux only (see
// EgyProcesszorLehet).
Futas EgySzalonFutva(const std::string &ut);
