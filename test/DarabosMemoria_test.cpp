// The report made in pieces when memory runs out on a worker or on the
// writer, in this process: an allocation (of a buffer that grows, or any
// through operator new) is refused at a chosen point (FoglalasiProba, which
// this test program links in place of the library's allocation), the
// threads are stopped in a hurry and the rest of the report is made in one
// thread. Unlike the runs under a limit of the address space, these run
// under the sanitizers as well.

#include "Darabolas.h"
#include "Felsorolo.h"
#include "FoglalasiProba.h"
#include "Futtatas.h"
#include "Hibak.h"
#include "Jelentesek.h"
#include "Kimenet.h"
#include "Rendszer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <ostream>
#include <string>
#include <thread>

namespace {

// Where an allocation is refused: on a worker, or on the thread that calls
// DarabosJelentes and writes the report.
enum class Szal { Munkas, Iro };

// The allocations counted and refused: the growth of the program's buffers
// alone, or every allocation.
enum class Mit { Puffert, Barmit };

// The state of the refusals of one run; the hook reads it.
struct Elutasitas {
  Szal szal = Szal::Munkas;
  Mit mit = Mit::Puffert;
  int hanyadik = 0;    // the allocation refused, counted on szal from 1
  bool tartos = false; // every allocation on szal from that one on fails
  std::thread::id iro;
  std::atomic<int> szamlalo{0};
  std::atomic<int> elutasitva{0};
};
Elutasitas *elutasitas = nullptr;

bool Proba(std::size_t, FoglalasFajta fajta) {
  Elutasitas &e = *elutasitas;
  if (e.mit == Mit::Puffert && fajta != FoglalasFajta::Puffer)
    return true;
  const bool iro = std::this_thread::get_id() == e.iro;
  // Only where the program meets a failure by unwinding: elsewhere (the
  // reading in one thread that goes on after the pieces, the total line)
  // memory that runs out ends the process, as it does for one thread.
  if (iro != (e.szal == Szal::Iro) || !HibaDobassalFut())
    return true;
  const int k = ++e.szamlalo;
  if (k == e.hanyadik || (e.tartos && k > e.hanyadik)) {
    ++e.elutasitva;
    return false;
  }
  return true;
}

// The hook and the program's new handler, for the life of the object: the
// handler throws under a HibaDobassal, as in the program, and elsewhere ends
// the process with "Nincs eleg memoria", which fails the test too.
class ElutasitoFoglalas {
public:
  explicit ElutasitoFoglalas(Elutasitas &e)
      : regi(std::set_new_handler(MemoriaElfogyott)) {
    e.iro = std::this_thread::get_id();
    elutasitas = &e;
    FoglalasiProba = Proba;
  }
  ~ElutasitoFoglalas() {
    FoglalasiProba = nullptr;
    elutasitas = nullptr;
    std::set_new_handler(regi);
  }
  ElutasitoFoglalas(const ElutasitoFoglalas &) = delete;
  ElutasitoFoglalas &operator=(const ElutasitoFoglalas &) = delete;

protected:
  std::new_handler regi;
};

// A line of 600 kB first, so that the writer reads it across many pieces
// and its buffer grows; then customers of 1.5 kg each.
std::string Eladasok() {
  std::string s(600000, 'H');
  s += " alma 2\n";
  for (int i = 0; s.size() < (std::size_t{1} << 20); ++i)
    s += "vevo" + std::to_string(i) + " alma 1 korte 0.5\n";
  return s;
}

struct ElfogyEset {
  const char *nev;
  Szal szal;
  Mit mit;
  int hanyadik; // 0: every point in turn, a run each, until none is refused
  bool tartos;
  // The output in memory grows as the report is written, so that writing a
  // line may run out of memory too; else it is grown before the run.
  bool novekvo_kimenet = false;
};

void PrintTo(const ElfogyEset &e, std::ostream *os) { *os << e.nev; }

// The writer's growths of buffers: the slots' buffers first (two for each
// thread that makes pieces, the writer one of them), then the buffers of the
// lines that cross from one piece into the next, the first of them the long
// line, whose buffer grows, among those of the pieces the writer makes
// itself while it waits. Three threads: the two workers beside the writer
// grow more than five buffers between them.
constexpr long long Darab = 64 << 10;
constexpr unsigned Szalak = 3;
constexpr int Helyek = 2 * Szalak;

const ElfogyEset ElfogyEsetek[] = {
    {"WorkersFirstAllocation", Szal::Munkas, Mit::Puffert, 1, false},
    {"WorkersThirdAllocation", Szal::Munkas, Mit::Puffert, 3, false},
    {"WorkersFifthAllocation", Szal::Munkas, Mit::Puffert, 5, false},
    {"WorkersEveryAllocation", Szal::Munkas, Mit::Puffert, 1, true},
    {"WorkersFromTheFifthOn", Szal::Munkas, Mit::Puffert, 5, true},
    // The workers' ordinary allocations too: a customer's name and
    // products, its totals, a slot's list.
    {"WorkersAnyKindAnyPoint", Szal::Munkas, Mit::Barmit, 0, false},
    {"WorkersAnyKindEveryAllocation", Szal::Munkas, Mit::Barmit, 1, true},
    {"WriterFirstSlot", Szal::Iro, Mit::Puffert, 1, false},
    {"WriterLastSlot", Szal::Iro, Mit::Puffert, Helyek, false},
    {"WriterLongLineBuffer", Szal::Iro, Mit::Puffert, Helyek + 1, false},
    {"WriterLongLineGrowth", Szal::Iro, Mit::Puffert, Helyek + 2, false},
    {"WriterAfterTheLongLine", Szal::Iro, Mit::Puffert, Helyek + 4, false},
    // Every allocation of the writer in turn: the workers' list and slots,
    // the customers of the lines that cross an edge, the output's growth. A
    // line that crosses an edge is written whole or not at all, and its
    // total is added with it: the reading in one thread that goes on behind
    // it neither adds it twice nor writes it twice.
    {"WriterAnyKindAnyPointGrowingOutput", Szal::Iro, Mit::Barmit, 0, false,
     true},
};

class DarabosElfogy : public testing::TestWithParam<ElfogyEset> {};

// The report is the one the reading from front to back gives, whoever ran
// out and wherever, and the refusal did happen.
TEST_P(DarabosElfogy, NincsMemoriaUtanEgySzalonFolytatja) {
  const ElfogyEset &e = GetParam();
  IdeiglenesKonyvtar dir;
  const std::string ut = dir.Fajl("eladasok.txt", Eladasok());
  std::string elvart;
  {
    Kimenet ki;
    Felsorolo t(ut);
    EgybenJelentes(t, ki);
    elvart = ki.Tartalom();
  }
  // A run of the report in pieces with the allocation hanyadik refused; the
  // count of the allocations refused.
  auto Futas = [&](int hanyadik) {
    Kimenet ki;
    // Unless the row lets it grow, the output's buffer is grown now, so
    // that the writer's allocations are those of the report alone, as they
    // are on the program's standard output.
    if (!e.novekvo_kimenet) {
      ki.Ir(std::string(2 * elvart.size(), 'x'));
      ki.Torol();
    }
    int fd = FajlMegnyitas(ut);
    EXPECT_GE(fd, 0);
    Elutasitas el;
    el.szal = e.szal;
    el.mit = e.mit;
    el.hanyadik = hanyadik;
    el.tartos = e.tartos;
    {
      ElutasitoFoglalas proba(el);
      DarabosJelentes(fd, FajlMeret(fd), Darab, Szalak, ki);
    }
    Lezaras(fd);
    EXPECT_TRUE(ki.Tartalom() == elvart)
        << "allocation " << hanyadik << " refused: " << ki.Tartalom().size()
        << " bytes written, " << elvart.size()
        << " by one reading from front to back; the end:\n"
        << ki.Tartalom().substr(
               ki.Tartalom().size() -
               std::min<std::size_t>(ki.Tartalom().size(), 80));
    return el.elutasitva.load();
  };
  // The writer makes pieces too, and on a busy machine it may make every
  // piece before a worker gets one, or a worker fewer than it would: a run
  // in which the refused allocation was not reached says nothing of the
  // refusal, and is made again, up to 50 times (each checks the report).
  auto Elutasitott = [&](int hanyadik) {
    int db = 0;
    for (int i = 0; i < 50 && db == 0 && !HasFailure(); ++i)
      db = Futas(hanyadik);
    return db;
  };
  if (e.hanyadik > 0) {
    EXPECT_GT(Elutasitott(e.hanyadik), 0) << "no allocation was refused";
    return;
  }
  int pont = 1;
  while (Elutasitott(pont) > 0 && !HasFailure())
    ++pont;
  EXPECT_GT(pont, 1) << "no allocation was refused";
}

INSTANTIATE_TEST_SUITE_P(DarabosJelentes, DarabosElfogy,
                         testing::ValuesIn(ElfogyEsetek),
                         [](const auto &i) { return i.param.nev; });

} // namespace
