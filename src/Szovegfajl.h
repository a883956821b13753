// Reading a file line by line in text mode: a named file from front to back,
// or a stretch of a file that is open elsewhere.
#pragma once

#include "Foglalas.h"

#include <atomic>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

// A stretch of a file that is open elsewhere, as one value, so that its
// bounds are named where they are given and cannot change places: the lines
// that begin at an offset in [kezdet, sor_hatar), reading no byte at or
// beyond bajt_hatar, of a file that was fajl_meret bytes long when its owner
// opened it (-1: not a regular file). LLONG_MAX is no limit
// (Szovegfajl::Korlatlan).
//
// hasznos_eddig, when set, is an offset that other threads may lower while
// the stretch is read: once kezdet is not before it, the stretch is of no
// use any more, and its reading stops at its next block as at a limit.
struct Szakasz {
  long long kezdet = 0;
  long long sor_hatar = LLONG_MAX;
  long long bajt_hatar = LLONG_MAX;
  long long fajl_meret = -1;
  const std::atomic<long long> *hasznos_eddig = nullptr;
};

// A file read line by line the way a text-mode stream reads it: a CR LF pair
// ends a line just as a lone LF does, a CR anywhere else stays in the line,
// a byte 26 (Ctrl-Z) ends the data wherever it stands, and a last line
// without a line end is still a line.
//
// The file is read in large blocks into one buffer and a line is handed out
// as a view into that buffer, so lines cost no copy. A line longer than the
// buffer makes the buffer grow until the whole line fits: a line of any
// length is delivered in one piece.
class Szovegfajl {
public:
  // No limit: a stretch that goes on to the end of the file.
  static constexpr long long Korlatlan = LLONG_MAX;

  Szovegfajl() = default;
  ~Szovegfajl();
  Szovegfajl(const Szovegfajl &) = delete;
  Szovegfajl &operator=(const Szovegfajl &) = delete;

  // Opens the named file for reading from its start to its end. False when
  // it cannot be opened, when the name holds a NUL byte (no file has such a
  // name) or when it names a directory (which Linux would open for reading).
  bool Nyit(const std::string &nev);

  // Reads the stretch sz of a file that is open elsewhere (the descriptor
  // stays its owner's) with positioned reads, so that several readers can
  // share it. A line that begins before sz.kezdet is passed over, the part of
  // it at sz.kezdet and beyond included. sz.fajl_meret is what Hibas holds
  // the file to. The descriptor this reader has open itself stays open, and
  // its own: a named file can go on as a stretch of itself.
  //
  // A line is delivered only once its end is known: a line still open at
  // sz.bajt_hatar is not, and reading stops in front of it (see Hatarnal).
  //
  // kezdo is the buffer's first capacity, when it has none yet: smaller
  // for a stretch that is read only for a line or two, or in small shares,
  // where a full block's fresh pages would cost their first touch for
  // nothing. A buffer from an earlier stretch is kept as it is.
  void NyitResz(int leiro, const Szakasz &sz,
                std::size_t kezdo = KezdoKapacitas);

  // The next line, without its line end; the view stays valid until the next
  // call. False at the end of the data, at a limit of the stretch, and after
  // a read error (see Hibas).
  bool Sor(std::string_view &sor);

  // The unread bytes from the next line on, [sor, vege), when that line's
  // LF is among them already: vege lies just behind the last LF read. A
  // caller that finds the line's end in them itself, while it scans the
  // line, needs no view of the line (see Sor) and so spares a second pass
  // over its bytes; it then tells where the next line begins (Atlep). False
  // when the next line must come from Sor: its end is not read yet, or it
  // lies beyond the stretch. The bytes are as Sor gives them: a CR of a
  // CR LF pair is there, before the LF, and nothing from a Ctrl-Z on.
  bool TeljesSorok(const char *&sor, const char *&vege_) const {
    if (eleje >= lf_vege || Hol() >= sor_hatar)
      return false;
    sor = puffer.get() + eleje;
    vege_ = puffer.get() + lf_vege;
    return true;
  }

  // The end of the buffer that the bytes of TeljesSorok lie in: every byte
  // before it may be read, though those behind the bytes read hold nothing
  // of the file's.
  const char *PufferVege() const { return puffer.get() + kapacitas; }

  // The lines up to kovetkezo, a place in what TeljesSorok gave just
  // behind an LF, have been taken.
  void Atlep(const char *kovetkezo) {
    eleje = static_cast<std::size_t>(kovetkezo - puffer.get());
    atnezett = 0;
  }

  // True when the lines ran out at a limit of the stretch, not at the end of
  // the data: the data go on at Hol. A stretch that was of no use any more
  // (Szakasz::hasznos_eddig) stopped at a limit too.
  bool Hatarnal() const { return hatarnal; }

  // The file offset of the first byte not yet delivered: once a line has
  // been delivered, where the next one begins.
  long long Hol() const { return puffer_hol + static_cast<long long>(eleje); }

  // The open descriptor, -1 when none is open.
  int Leiro() const { return fd; }

  // The size of the file when it was opened if it is a regular file, else -1.
  long long Meret() const { return meret; }

  // True once reading the file has failed; no line is delivered after that.
  // A regular file that ends before the size it had when it was opened, or
  // before the bytes already read from it, has been cut short by someone
  // else while it was read: that is a failed read too, since the lines it
  // held are lost and the last line read may be a fragment. A file that
  // grows is read to the end the reader meets.
  bool Hibas() const { return hiba; }

  void Zar();

  // The first read's size and the buffer's first capacity. Big enough that
  // the per-block costs (a system call, moving a partial line to the front)
  // vanish against the scan, small enough to stay in cache.
  static constexpr std::size_t KezdoKapacitas = std::size_t{1} << 18;

protected:
  // Reads the next block behind the unread bytes, moving them to the front
  // of the buffer and growing it when they already fill it. Called only when
  // the unread bytes hold no LF.
  void Tolt();

  // Drops the bytes up to and including the next LF; false when the data
  // or the stretch end first.
  bool SorAtlepes();

  // Whether the file has become shorter than it was, now that its end has
  // been met.
  bool Megrovidult() const;

  int fd = -1;
  bool sajat = false;       // the descriptor is this reader's to close
  bool pozicionalt = false; // read with positioned reads, from olvasott
  MallocPuffer puffer;      // grows by realloc (see MallocPuffer)
  std::size_t kapacitas = 0;
  std::size_t kezdo_kapacitas = KezdoKapacitas;
  std::size_t eleje = 0;    // first unread byte
  std::size_t atnezett = 0; // bytes from eleje known to hold no LF
  std::size_t vege = 0;     // end of the valid bytes
  std::size_t lf_vege = 0;  // just behind the last LF in the buffer; 0: none
  long long puffer_hol = 0; // file offset of the buffer's first byte
  long long olvasott = 0;   // file offset behind the last byte read
  bool elfogyott = true;    // the file (or the stretch) has no more to give
  bool hatarnal = false;
  bool hiba = false;
  long long meret = -1; // size at the opening; -1 when not a regular file
  long long sor_hatar = Korlatlan;
  long long bajt_hatar = Korlatlan;
  long long kezdet = 0; // where the stretch begins
  const std::atomic<long long> *hasznos_eddig = nullptr;
};
