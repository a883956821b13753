// The piece-wise report: workers that make pieces of it side by side, and
// the calling thread that writes them in file order.

#include "Darabolas.h"

#include "Felsorolo.h"
#include "Foglalas.h"
#include "Hibak.h"
#include "Jelentes.h"
#include "Rendszer.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// A worker's stack, set rather than left to the system, which sizes it from
// the stack limit. The report loop needs a few KiB of it; this leaves ample
// room, a sanitizer's larger frames included, and ThreadSanitizer's state
// of the thread, which the system places on its stack.
constexpr std::size_t MunkasVerem =
    SzalfigyeloAlatt ? std::size_t{4} << 20 : std::size_t{256} << 10;

constexpr long long Korlatlan = Szovegfajl::Korlatlan;

// Scarce memory (see DarabokbanOlvashato): what the pieces and one thread
// may take of the address space, as bounds that hold on hostile files. A
// worker's heap: SzalHeapCimter (Rendszer.h).
// A worker's need per byte of its piece, one thread's per byte of the file:
// DarabonkentiIgeny and FajlonkentiIgeny (Darabolas.h). Beside them one
// thread has a few buffers of a fixed size (the output's, the reader's first
// block, the reserve for a throw).
constexpr long long EgySzalAlap = 1LL << 20;
// Beyond this size no limit leaves room, and the sums above cannot overflow.
constexpr long long EgySzalMeretig = LLONG_MAX / (2 * FajlonkentiIgeny);

// The first capacity of the readers' buffers. The writer reads only the
// line that crosses an edge, seldom longer than a few dozen bytes. A worker
// reads its share in blocks of a quarter of a piece, at least that much: a
// block of the one-thread reading's size would cost the first touch of more
// fresh pages than its fewer reads save on small pieces, and on the big
// pieces of a big file smaller blocks cost more reads and more lines across
// a block's edge.
constexpr std::size_t AtnyuloOlvasas = std::size_t{4} << 10;

// One piece of the report, in one of the slots that the workers fill and the
// writer empties in turn. A worker changes its slot at every line (the ends
// of szoveg and osszegek), so the slot holds them itself, and two slots never
// share a cache line (64 bytes on the processors this is built for): else
// two workers would take the line from each other at every line.
struct alignas(64) DarabHely {
  // The piece last given to the slot, -1 before the first: the writer
  // waits for its piece's number here, with kesz.
  long long sorszam = -1;
  bool kesz = false;
  Kimenet szoveg;              // its report lines, in memory
  std::vector<float> osszegek; // its customers' totals, in file order
  bool adatvege = false;       // the data ended inside the piece
  // Where its lines stopped: the start of the line it left open at its end,
  // or its end when none was open.
  long long folytatas = 0;
  std::optional<Hiba> hiba; // what stopped it, if anything did
};

// What the threads share. A piece's slot is its number modulo the number of
// slots, which bounds what is held in memory however fast the workers read.
struct Kozos {
  int leiro = -1;
  long long meret = 0; // the file's size when it was opened
  long long darab_meret = 1;
  long long darabszam = 1;
  std::mutex zar;
  std::condition_variable valtozott;
  long long kovetkezo = 0; // the next piece a worker takes
  long long kiirt = 0;     // pieces written so far
  // Set under zar; read without it too, by a worker between lines.
  std::atomic<bool> leall{false};
  // A piece whose share begins at or behind this offset is never written:
  // the data end, or the report stops, in a piece before it. Lowered under
  // zar; read without it too, by the readers of the pieces at every block
  // (Szakasz::hasznos_eddig), so that a piece behind the end stops at its
  // next block, not at the end of its share.
  std::atomic<long long> hasznos_eddig{Korlatlan};
  std::unique_ptr<DarabHely[]> helyek; // made before the workers start
  long long helyszam = 0;
  // The workers, started one by another (see Inditas), under zar: the
  // task they run, which lives as long as they do, the threads started,
  // how many are yet to start, and the starts under way.
  SzalFeladat feladat{};
  std::vector<SzalAzonosito> szalak;
  unsigned inditando = 0;
  unsigned indulo = 0;

  // The pieces cover the file as it was when it was opened: what was
  // appended since is read by the writer alone, in order (see Iro).
  long long Kezdet(long long i) const { return i * darab_meret; }
  long long Veg(long long i) const {
    return std::min(meret, (i + 1) * darab_meret);
  }
  bool Felesleges(long long i) const {
    return Kezdet(i) >= hasznos_eddig.load(std::memory_order_relaxed);
  }
};

// Makes piece i: the lines that begin in its share of the file and end in
// it too. No byte beyond its share is read: a line still open at its end is
// left to the writer, which reads it only if the data get that far. t is the
// worker's reader, kept from piece to piece with its buffers.
// Flattened, as Feladat is: the loop over the piece's customers, the usual
// line's reading and its report line in one function.
[[gnu::hot, gnu::flatten]] void DarabKeszit(Kozos &k, long long i, DarabHely &d,
                                            Felsorolo &t) {
  d.szoveg.Torol();
  d.osszegek.clear();
  d.adatvege = false;
  d.folytatas = k.Veg(i);
  d.hiba.reset();
  if (k.Felesleges(i))
    return; // the data ended before it
  try {
    // Sized ahead, once for the slot: a piece of the usual lines gives about
    // three quarters of its size in report lines, and some 30 bytes and more
    // a customer. More grows as before.
    d.szoveg.Foglal(static_cast<std::size_t>(k.darab_meret));
    d.osszegek.reserve(static_cast<std::size_t>(k.darab_meret / 32));
    t.NyitResz(
        k.leiro,
        {.kezdet = k.Kezdet(i),
         .sor_hatar = k.Veg(i),
         .bajt_hatar = k.Veg(i),
         .fajl_meret = k.meret,
         .hasznos_eddig = &k.hasznos_eddig},
        std::max(static_cast<std::size_t>(k.darab_meret / 4), AtnyuloOlvasas));
    Jelentes j(d.szoveg, d.osszegek);
    for (t.First(); !t.End(); t.Next()) {
      if (k.leall.load(std::memory_order_relaxed))
        return; // the report is done without this piece
      j.Vevo(t.Current());
    }
    d.adatvege = !t.Fajl().Hatarnal();
    d.folytatas = t.Fajl().Hol();
  } catch (const HibaKivetel &h) {
    d.hiba = h.hiba; // its lines before the fault are kept
  } catch (const std::bad_alloc &) {
    d.hiba = Hiba::NincsMemoria;
  }
}

// Makes piece i, just taken from k.kovetkezo under l, in its slot, which is
// free, with l released meanwhile, and hands it to the writer. A piece that
// ends the data or fails ends the report: what the one-thread reading gives
// goes no further, so no piece behind it is written, and those being made
// stop (see Kozos::hasznos_eddig).
void Keszit(Kozos &k, long long i, std::unique_lock<std::mutex> &l,
            Felsorolo &olvaso) {
  DarabHely &d = k.helyek[i % k.helyszam];
  d.sorszam = i;
  d.kesz = false;
  l.unlock();
  if (DobasraKesz())
    DarabKeszit(k, i, d, olvaso);
  else
    d.hiba = Hiba::NincsMemoria; // the writer reads nothing else of it
  l.lock();
  d.kesz = true;
  if ((d.adatvege || d.hiba) &&
      k.Veg(i) < k.hasznos_eddig.load(std::memory_order_relaxed))
    k.hasznos_eddig.store(k.Veg(i), std::memory_order_relaxed);
  k.valtozott.notify_all();
}

void Munkas(void *p);

// Starts another worker under l, unless none is left to start, the system
// refused one already, or no piece is left to take: the data may be known
// to end by then, and a start costs more than a small piece.
void Inditas(Kozos &k, std::unique_lock<std::mutex> &l) {
  if (k.inditando == 0 || k.leall || k.kovetkezo == k.darabszam ||
      k.Felesleges(k.kovetkezo))
    return;
  --k.inditando;
  ++k.indulo;
  l.unlock();
  SzalAzonosito sz;
  const bool indult = SzalInditas(k.feladat, MunkasVerem, sz);
  l.lock();
  --k.indulo;
  if (indult)
    k.szalak.push_back(sz); // within what was reserved: no throw
  else
    k.inditando = 0;
  k.valtozott.notify_all();
}

void Munkas(void *p) {
  Kozos &k = *static_cast<Kozos *>(p);
  HibaDobassal dobas;
  const long long helyek = k.helyszam;
  Felsorolo olvaso;
  std::unique_lock<std::mutex> l(k.zar);
  // Each worker starts the next before its first piece, while the writer
  // is at its first piece from the first start on. One start a worker, not
  // two: where the data end in the first piece, fewer threads are started
  // before that is known, each of which reads a block for nothing.
  Inditas(k, l);
  for (;;) {
    if (k.leall || k.kovetkezo == k.darabszam || k.Felesleges(k.kovetkezo))
      return;
    long long i = k.kovetkezo++;
    // The slot is free once the piece before in it has been written.
    k.valtozott.wait(
        l, [&] { return k.leall || k.Felesleges(i) || i < k.kiirt + helyek; });
    if (k.leall || k.Felesleges(i))
      return;
    Keszit(k, i, l, olvaso);
    // The report goes on in one thread from this piece: none after it is
    // written.
    if (k.helyek[i % helyek].hiba == Hiba::NincsMemoria)
      return;
  }
}

// The workers, and their one owner: its end stops them and waits for every
// one of them, on every way out of the report.
class Munkasok {
public:
  // Starts the first of up to db workers, which start the others (see
  // Munkas); fewer, none even, when the system refuses more.
  Munkasok(Kozos &k, unsigned db) : k(k) {
    k.szalak.reserve(db); // before any is started: this may throw
    k.feladat = {Munkas, &k};
    std::unique_lock<std::mutex> l(k.zar);
    k.inditando = db;
    Inditas(k, l);
  }
  ~Munkasok() {
    std::vector<SzalAzonosito> szalak;
    {
      std::unique_lock<std::mutex> l(k.zar);
      k.leall = true;
      k.inditando = 0;
      k.hasznos_eddig.store(0, std::memory_order_relaxed);
      k.valtozott.notify_all();
      // A start under way adds its thread yet; none begins after this.
      k.valtozott.wait(l, [&] { return k.indulo == 0; });
      szalak.swap(k.szalak);
    }
    for (SzalAzonosito sz : szalak)
      SzalBevaras(sz);
  }
  Munkasok(const Munkasok &) = delete;
  Munkasok &operator=(const Munkasok &) = delete;

protected:
  Kozos &k;
};

// Gives j the pieces in file order. allas follows where the report stands:
// the lines that begin there or later are not in j yet. True when the
// report's customers are all there; false when a piece ran out of memory,
// and the rest is then to be read in one thread from allas.
//
// While the piece it is to write next is not ready, the writer makes the
// next free piece itself, that one too when no worker has taken it: so it
// is one of the threads that make pieces, not one more beside them
// competing for the same CPUs, and with no worker it makes them all.
bool Iro(Kozos &k, Jelentes<float> &j, long long &allas) {
  const long long helyek = k.helyszam;
  // The reader of the lines that cross an edge, kept from edge to edge.
  Felsorolo t;
  // The reader of the pieces the writer makes, kept from piece to piece.
  Felsorolo olvaso;
  for (long long i = 0; i < k.darabszam; ++i) {
    DarabHely &d = k.helyek[i % helyek];
    {
      std::unique_lock<std::mutex> l(k.zar);
      while (d.sorszam != i || !d.kesz) {
        // The pieces before i are all written, so the slots of i up to
        // i + helyek - 1 are free.
        const long long m = k.kovetkezo;
        if (m < k.darabszam && m < i + helyek && !k.Felesleges(m)) {
          ++k.kovetkezo;
          Keszit(k, m, l, olvaso);
        } else {
          k.valtozott.wait(l);
        }
      }
    }
    if (d.hiba == Hiba::NincsMemoria)
      return false;
    j.Beillesztes(d.szoveg.Tartalom(), d.osszegek);
    if (d.hiba)
      HibaKilepes(*d.hiba); // after the lines before the fault
    if (d.adatvege)
      return true;
    allas = d.folytatas;
    const bool utolso = i + 1 == k.darabszam;
    if (allas < k.Veg(i) || utolso) {
      // The line the piece left open is read here, now that it is known to
      // be needed. Behind the last piece the reading goes on to the end it
      // meets, as the reading from front to back does when the file has
      // grown meanwhile. allas moves once a customer is in j (see
      // Jelentes::Vevo): when memory runs out on the way, the reading in one
      // thread takes the customer up from allas, counted nowhere yet.
      t.NyitResz(k.leiro,
                 {.kezdet = allas,
                  .sor_hatar = utolso ? Korlatlan : k.Veg(i),
                  .fajl_meret = k.meret},
                 AtnyuloOlvasas);
      for (t.First(); !t.End(); t.Next()) {
        j.Vevo(t.Current());
        allas = t.Fajl().Hol();
      }
      if (!t.Fajl().Hatarnal())
        return true;
    }
    allas = k.Kezdet(i + 1);
    {
      std::lock_guard<std::mutex> l(k.zar);
      k.kiirt = i + 1;
    }
    k.valtozott.notify_all();
  }
  return true;
}

} // namespace

void DarabokbanOlvas(Felsorolo &t, Jelentes<float> &j) {
  const long long meret = t.Fajl().Meret();
  if (meret < DarabolasiKuszob)
    return;
  const unsigned szalak = DarabolasiSzalak();
  if (szalak < 2)
    return;
  const Cimter c = CimterHelyzet();
  if (DarabokbanOlvashato(c.korlat, c.hasznalt, meret, szalak))
    DarabokbanOlvas(t, j, DarabMeretFajlhoz(meret), szalak);
}

bool DarabokbanOlvashato(long long korlat, long long hasznalt, long long meret,
                         unsigned szalak) {
  if (korlat < 0)
    return true;
  if (hasznalt < 0 || meret < 0 || meret > EgySzalMeretig)
    return false;
  const long long darab = DarabMeretFajlhoz(meret);
  // Every thread that makes pieces, the writer as well, needs a worker's
  // share a byte of its piece; the szalak - 1 workers beside the writer
  // each a heap and a stack of their own too.
  const long long darabjai = DarabonkentiIgeny * darab;
  const long long munkas =
      SzalHeapCimter + static_cast<long long>(MunkasVerem) + darabjai;
  const long long egy_szal = EgySzalAlap + FajlonkentiIgeny * meret;
  const long long marad = korlat - hasznalt - egy_szal - darabjai;
  return marad >= 0 &&
         marad / munkas >= static_cast<long long>(std::max(szalak, 1u)) - 1;
}

unsigned DarabolasiSzalak() { return std::min(ElerhetoProcesszorok(), 16u); }

void DarabokbanOlvas(Felsorolo &t, Jelentes<float> &j, long long darab_meret,
                     unsigned szalak) {
  const int leiro = t.Fajl().Leiro();
  const long long meret = t.Fajl().Meret();
  long long allas = 0;
  bool kesz = false;
  std::optional<Hiba> hiba;
  {
    HibaDobassal dobas;
    // Without the reserve for a throw, memory is out already: the report
    // is made in one thread.
    if (DobasraKesz())
      try {
        Kozos k;
        k.leiro = leiro;
        k.meret = meret;
        k.darab_meret = darab_meret;
        k.darabszam = std::max(1LL, (meret + darab_meret - 1) / darab_meret);
        // Two slots for each thread that makes pieces: one being written
        // while the next is made.
        k.helyszam = 2 * static_cast<long long>(std::max(szalak, 1u));
        k.helyek = std::make_unique<DarabHely[]>(k.helyszam);
        // The writer is one of the szalak threads (see Iro).
        Munkasok m(k, std::max(szalak, 1u) - 1);
        kesz = Iro(k, j, allas);
      } catch (const std::bad_alloc &) {
        // The workers, or the writer beside them, ran out of memory. With the
        // workers stopped and their memory freed, one thread can still make
        // the rest of the report (see DarabokbanOlvashato).
      } catch (const HibaKivetel &h) {
        hiba = h.hiba;
      }
  }
  if (hiba)
    HibaKilepes(*hiba);
  if (kesz)
    t.Bezar(); // the data have ended: no customer is left to read
  else
    t.NyitResz(leiro, {.kezdet = allas, .fajl_meret = meret});
}
