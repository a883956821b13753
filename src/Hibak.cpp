#include "Hibak.h"

#include "Kimenet.h"
#include "Rendszer.h"

#include <cstdlib>

namespace {
thread_local bool dobando = false;
} // namespace

HibaDobassal::HibaDobassal() : elozo(dobando) { dobando = true; }

HibaDobassal::~HibaDobassal() { dobando = elozo; }

bool HibaDobando() { return dobando; }

void HibaKilepes(Hiba h) {
  if (dobando)
    throw HibaKivetel{h};
  // What the report has written so far goes out first; if that fails too,
  // the message at hand is still the one to give.
  (void)Kimenet::Szabvanyos().ProbalUrit();
  std::string_view uzenet = Uzenet(h);
  (void)MindKiir(HibaFd, uzenet.data(), uzenet.size());
  std::exit(1);
}
