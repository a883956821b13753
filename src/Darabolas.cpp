#include "Darabolas.h"

#include "Felsorolo.h"
#include "Jelentes.h"
#include "Rendszer.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One piece of the report, in one of the slots that the threads fill and the
// writer empties in turn.
struct Darab {
  long long sorszam = -1; // which piece; -1 while the slot is free
  bool kesz = false;
  std::string szoveg;          // its report lines
  std::vector<float> osszegek; // its customers' totals, in file order
  bool tovabb = false;         // the data go on in the next piece
  std::string_view hiba;       // what ended the process, if anything did
};

// What the threads share. A piece's slot is its number modulo the number of
// slots, which bounds what is held in memory however fast the threads read.
struct Kozos {
  int leiro;
  long long meret;
  long long darab_meret;
  long long darabszam;
  std::mutex zar;
  std::condition_variable valtozott;
  long long kovetkezo = 0; // the next piece a thread takes
  long long kiirt = 0;     // pieces written so far
  bool leall = false;
  std::vector<Darab> helyek;
};

// Makes one piece: the lines that begin in its share of the file.
void DarabKeszit(Kozos &k, long long i, Darab &d) {
  d.szoveg.clear();
  d.osszegek.clear();
  d.tovabb = false;
  d.hiba = {};
  long long kezdet = i * k.darab_meret;
  // The last piece reads on to the end that the reader meets, as the whole
  // file's reading does when the file has grown.
  long long veg = i + 1 == k.darabszam ? LLONG_MAX : kezdet + k.darab_meret;
  Kimenet ki(d.szoveg);
  try {
    Felsorolo t(k.leiro, kezdet, veg, k.meret);
    float osszeg = 0.0f;
    VevoSorok(t, ki, osszeg, &d.osszegek);
    d.tovabb = t.Fajl().Fajl().DarabVegen();
  } catch (const DarabHiba &h) {
    d.hiba = h.uzenet;
  } catch (const std::bad_alloc &) {
    d.hiba = "Nincs eleg memoria\n";
  }
  try {
    (void)ki.Kiir(); // the lines before a fault are written, as ever
  } catch (const std::bad_alloc &) {
    d.hiba = "Nincs eleg memoria\n";
  }
}

void Munkas(Kozos &k) {
  DarabSzalJelolese();
  const long long helyek = static_cast<long long>(k.helyek.size());
  std::unique_lock<std::mutex> l(k.zar);
  for (;;) {
    if (k.leall || k.kovetkezo == k.darabszam)
      return;
    long long i = k.kovetkezo++;
    Darab &d = k.helyek[static_cast<std::size_t>(i % helyek)];
    // The slot is free once the piece before in it has been written.
    k.valtozott.wait(l, [&] { return k.leall || i < k.kiirt + helyek; });
    if (k.leall)
      return;
    d.sorszam = i;
    d.kesz = false;
    l.unlock();
    DarabKeszit(k, i, d);
    l.lock();
    d.kesz = true;
    k.valtozott.notify_all();
  }
}

} // namespace

unsigned DarabolasiSzalak() { return std::min(ElerhetoProcesszorok(), 16u); }

bool DarabosJelentes(int leiro, long long meret, long long darab_meret,
                     unsigned szalak, Kimenet &ki) {
  Kozos k;
  k.leiro = leiro;
  k.meret = meret;
  k.darab_meret = darab_meret;
  k.darabszam = std::max(1LL, (meret + darab_meret - 1) / darab_meret);
  // Two slots a thread: one being written while the next is made.
  k.helyek.resize(2 * static_cast<std::size_t>(szalak));

  std::vector<std::thread> munkasok;
  auto Leallit = [&] {
    {
      std::lock_guard<std::mutex> l(k.zar);
      k.leall = true;
    }
    k.valtozott.notify_all();
    for (std::thread &m : munkasok)
      m.join();
    munkasok.clear();
  };
  try {
    for (unsigned i = 0; i < szalak; ++i)
      munkasok.emplace_back(Munkas, std::ref(k));
  } catch (const std::system_error &) {
    // Fewer threads than asked for still make the report.
  }
  if (munkasok.empty())
    return false;

  float Osszmennyiseg = 0.0f;
  const long long helyek = static_cast<long long>(k.helyek.size());
  for (long long i = 0; i < k.darabszam; ++i) {
    Darab &d = k.helyek[static_cast<std::size_t>(i % helyek)];
    {
      std::unique_lock<std::mutex> l(k.zar);
      k.valtozott.wait(l, [&] { return d.sorszam == i && d.kesz; });
    }
    std::string_view hiba = d.hiba;
    if (!ki.Atad(d.szoveg))
      hiba = "Irasi hiba\n";
    for (float osszeg : d.osszegek)
      Osszmennyiseg = Osszmennyiseg + osszeg;
    if (!hiba.empty() || !d.tovabb) {
      Leallit();
      if (!hiba.empty())
        HibaKilepes(hiba);
      break;
    }
    {
      std::lock_guard<std::mutex> l(k.zar);
      k.kiirt = i + 1;
    }
    k.valtozott.notify_all();
  }
  Leallit();
  OsszesenSor(ki, Osszmennyiseg);
  return true;
}
