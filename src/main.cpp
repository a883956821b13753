// napi_jelentes: a shop's daily sales report by weight.

#include "Darabolas.h"
#include "Felsorolo.h"
#include "Hibak.h"
#include "Jelentes.h"
#include "Kimenet.h"
#include "Rendszer.h"
#include "Szavak.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace {

// At a terminal, the rest of the typed line after the name, through its
// LF, is read and dropped: left in the input, it would be read by the shell
// as a command once the program has ended. A terminal hands over a whole
// line at a time, so what is there at once is all of it: a rest handed over
// by Ctrl-D, without an LF, is dropped without waiting for one.
void SorMaradekEldobasa() {
  char c;
  while (AzonnalOlvashato(BemenetFd) && Olvasas(BemenetFd, &c, 1) == 1 &&
         c != '\n') {
  }
}

// The file name: one word from standard input. Separators in front are
// skipped, and the word ends before the next separator or at the end of the
// input. Bytes are read one at a time so that nothing behind the word is
// taken from a pipe or a file; at a terminal the rest of the line goes (see
// SorMaradekEldobasa). A read error ends the input. A word longer than any
// file name can be names no file: it is refused with "Hibas fajlnev" as soon
// as it is that long, so that an endless input is not read on and on.
// A name typed and handed over by Ctrl-D with no separator behind it is
// still read on, as every word is until its separator: what is typed next
// continues it, and a Ctrl-D with nothing typed before it (the end of the
// input) ends it.
std::string FajlnevBeolvasas() {
  const std::size_t korlat = UtvonalKorlat();
  const bool terminal = Terminal(BemenetFd);
  std::string szo;
  char c;
  for (;;) {
    if (Olvasas(BemenetFd, &c, 1) != 1)
      return szo;
    if (Elvalaszto(c)) {
      if (szo.empty())
        continue;
      break;
    }
    if (szo.size() == korlat) {
      if (terminal)
        SorMaradekEldobasa();
      HibaKilepes(Hiba::HibasFajlnev);
    }
    szo.push_back(c);
  }
  if (terminal && c != '\n')
    SorMaradekEldobasa();
  return szo;
}

} // namespace

// The report of the named file: every customer's line in file order, its
// total added to the shop's, then the shop's total. A big file is read in
// pieces first (DarabokbanOlvas), which leaves t where this pass goes on:
// at the end when the pieces reached it, at the first line they did not
// give otherwise. Flattened: the loop, the usual line's reading and its
// report line are compiled into this one function.
[[gnu::hot, gnu::flatten]] void Feladat(std::string fajlnev) {
  Felsorolo t(std::move(fajlnev));
  Jelentes j(Kimenet::Szabvanyos());
  DarabokbanOlvas(t, j);
  for (t.First(); !t.End(); t.Next())
    j.Vevo(t.Current());
  j.Osszesen();
}

int main() {
  // Memory that runs out ends the program with a message, not with an abort:
  // operator new and the reader's buffer call the new handler when an
  // allocation fails. Where a failure unwinds instead (see HibaDobassal) it
  // throws, as a new handler may, and the report is made another way.
  std::set_new_handler(MemoriaElfogyott);
  Kimenet &ki = Kimenet::Szabvanyos();
  // A container's limits before the program takes the memory that they
  // should count: reading them may run out too, and the handler is set.
  KontenerKorlatokAtvetele();
  ki.Ir("Kerem az inputfajl nevet:\n");
  ki.Urit();
  std::string fname = FajlnevBeolvasas();
  Feladat(std::move(fname));
  ki.Urit();
  // Some write failures show only when the output is closed (a network file
  // system, a quota met on delayed allocation): the report would be cut
  // with status 0. Nothing is written to standard output after this.
  if (!Lezaras(KimenetFd))
    HibaKilepes(Hiba::IrasiHiba);
  return 0;
}
