// Runs the built program with its standard input and output on pipes, for
// the tests of failing output and of resource use: the test decides when the
// program gets its file name and when its output pipe is closed, and learns
// how much memory the program used at its peak.
#pragma once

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
  // with the variables of SemlegesKornyezet removed.
  std::vector<std::pair<std::string, std::string>> kornyezet;
  // Seconds after which the program counts as hung and is killed.
  int idokorlat_mp = 120;
};

struct CsovesFutas {
  Futas futas;         // kimenet: what was read from the output pipe
  bool lejart = false; // it was still running at the time limit
  long csucs_kib = 0;  // the program's peak resident memory, in KiB
};

CsovesFutas FuttatCsovon(const std::string &bemenet,
                         const CsovesBeallitas &beallitas = {});
