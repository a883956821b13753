// Sequential reading of a named file in text mode.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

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
  Szovegfajl() = default;
  ~Szovegfajl();
  Szovegfajl(const Szovegfajl &) = delete;
  Szovegfajl &operator=(const Szovegfajl &) = delete;

  // Opens the named file for reading. False when it cannot be opened, when
  // the name holds a NUL byte (no file has such a name) or when it names a
  // directory (which Linux would open for reading).
  bool Nyit(const std::string &nev);

  // Reads a piece of a file that is open elsewhere (the descriptor stays
  // its owner's): the lines that begin at an offset in [kezdet, veg). The
  // line that holds the byte before kezdet belongs to the piece before, and
  // the last line of a piece is read whole, however far beyond veg it goes,
  // so that pieces cut anywhere deliver each line of the file exactly once.
  // fajl_meret is the file's size when it was opened (see Hibas).
  void NyitDarab(int leiro, long long kezdet, long long veg,
                 long long fajl_meret);

  // True when the lines ran out because the next one would begin at or
  // after the end of the piece: the data go on in the next piece. False at
  // the end of the data (the end of the file or a Ctrl-Z) and before that.
  bool DarabVegen() const { return darab_vegen; }

  // The open descriptor, -1 when none is open.
  int Leiro() const { return fd; }

  // The size of the file when it was opened if it is a regular file, else -1.
  long long Meret() const { return meret; }

  // The next line, without its line end; the view stays valid until the next
  // call. False at the end of the data, and after a read error (see Hibas).
  bool Sor(std::string_view &sor);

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
  // of the buffer and growing it when they already fill it.
  void Tolt();

  // Whether the file has become shorter than it was, now that its end has
  // been met.
  bool Megrovidult() const;

  // The buffer comes from malloc, to be grown by realloc: a large block is
  // then moved by remapping its pages, not copied, so that a long line is
  // never held twice in memory while the buffer grows.
  struct Felszabadito {
    void operator()(char *p) const { std::free(p); }
  };

  int fd = -1;
  bool sajat = false; // the descriptor is this reader's to close
  std::unique_ptr<char, Felszabadito> puffer;
  std::size_t kapacitas = 0;
  std::size_t eleje = 0;    // first unread byte
  std::size_t atnezett = 0; // bytes from eleje known to hold no LF
  std::size_t vege = 0;     // end of the valid bytes
  bool elfogyott = true;    // the file has nothing more to give
  long long meret = -1;     // size at the opening; -1 when not a regular file
  long long olvasott = 0;   // file offset behind the last byte read
  bool hiba = false;

  long long puffer_hol = 0; // file offset of the buffer's first byte
  // A piece: lines from offset darab_vege on are not this reader's, and the
  // first line read (it began in the piece before) is passed over.
  bool darab = false;
  long long darab_vege = 0;
  bool elso_kihagyva = false;
  bool darab_vegen = false;
};
