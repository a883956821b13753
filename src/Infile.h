// The sales file, read one customer line at a time.
#pragma once

#include "Foglalas.h"
#include "Szovegfajl.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Outcome of one read: norm, a customer line was read; abnorm, the data
// have ended.
enum Statusz : std::int32_t { norm = 0, abnorm = 1 };

// One customer line as it stands in the file. Nev and the Termekek are views
// into the record's own copy of the line, which it keeps from line to line
// and grows by doubling: a line of the usual kind costs no allocation and no
// copy per word. They stay valid as long as the record, until a read fills
// it again; a read that finds no line leaves them as they were. Behind every
// text of the record there are SorTartalek readable bytes (the copy has them
// behind the line, an empty name views zeros), so that a short text may be
// copied by a fixed size (see RovidNev).
class Vasarlo {
public:
  std::string_view Nev{UresSzoveg, 0};
  std::vector<std::string_view> Termekek;
  std::vector<float> Mennyisegek; // kilograms; element i belongs to product i

  static constexpr std::size_t SorTartalek = 16;
  static constexpr char UresSzoveg[SorTartalek] = {};

  Vasarlo() = default;
  // A record of the given texts, copied into its own line, one blank apart.
  Vasarlo(std::string_view nev, std::vector<std::string_view> termekek,
          std::vector<float> mennyisegek);
  // A copy views its own copy of the line.
  Vasarlo(const Vasarlo &masik);
  Vasarlo &operator=(const Vasarlo &masik);
  Vasarlo(Vasarlo &&masik) noexcept;
  Vasarlo &operator=(Vasarlo &&masik) noexcept;

  // The record's line buffer with room for n bytes and SorTartalek behind
  // them, for a reader to copy a line into and view. It grows as the other
  // buffers do (Noveles): when memory runs out, the new handler has its say
  // or std::bad_alloc is thrown, and the record is left as it was. Growing
  // leaves the views dangling: the reader sets them all anew.
  char *Sorhely(std::size_t n) {
    if (kapacitas < n + SorTartalek) [[unlikely]]
      SorNoveles(n);
    return sor.get();
  }

protected:
  void SorNoveles(std::size_t n);
  // The views of masik's line made views of this record's copy of it.
  void Atiranyitas(const Vasarlo &masik);

  MallocPuffer sor;
  std::size_t kapacitas = 0;
};

// Reads the customer line that begins at sor into df and sets sf as
// Infile::Read does, and returns where the line ends: its LF, or vege.
// [sor, vege) holds the line and may go on beyond its LF; every byte up to
// olvashato (at or beyond vege) may be read, whatever it holds, and none
// beyond it is. SorOlvasasBlokkos takes a line of up to 127 bytes from the
// block masks (BlokkMaszk.h) where the processor has them (VanBlokkMaszk),
// and hands any other line to SorOlvasasSkalar, which is all it is
// elsewhere; the two give the same record and the same end on any bytes, and
// Read uses the first (or its AVX-512 twin, below).
const char *SorOlvasasSkalar(const char *sor, const char *vege,
                             const char *olvashato, Statusz &sf, Vasarlo &df);
const char *SorOlvasasBlokkos(const char *sor, const char *vege,
                              const char *olvashato, Statusz &sf, Vasarlo &df);

using SorOlvasoFv = const char *(*)(const char *, const char *, const char *,
                                    Statusz &, Vasarlo &);

// SorOlvasasBlokkos with the AVX-512 kernels (BlokkMaszk.h), where the
// program has them for this processor and it runs on one that has
// AVX-512; nullptr elsewhere. Chosen once, when the program starts.
extern const SorOlvasoFv SorOlvasasAvx512;

// The block reader that Read uses: the AVX-512 one where there is one, else
// SorOlvasasBlokkos. They give the same record and the same end.
extern const SorOlvasoFv SorOlvasasValasztott;

// The scalar reader's pairs from p on, into df's lists, which hold the
// pairs before p: for a line that the block reader has copied into df and
// cannot finish, [p, vege) being the rest of that copy.
void SorFolytatasSkalar(const char *p, const char *vege, Vasarlo &df);

class Infile {
public:
  // Opens the sales file. When it cannot be opened, writes "Hibas fajlnev"
  // to standard error and ends the process with exit status 1.
  void Nyit(std::string fn);

  // Reads the customer lines of a stretch of a sales file that is open
  // elsewhere, as told at Szovegfajl::NyitResz.
  void NyitResz(int leiro, const Szakasz &sz,
                std::size_t kezdo = Szovegfajl::KezdoKapacitas);

  // Reads the next customer line into df and sets sf to norm, or sets sf to
  // abnorm and leaves df alone when the data have ended: at the end of the
  // file, or at a line that is empty or holds only whitespace. A failing
  // read writes "Olvasasi hiba" to standard error and ends the process with
  // exit status 1.
  //
  // The usual line, whose LF has been read already, is read where it stands
  // in the buffer, inline in the caller's loop: the calls that led to the
  // reader cost a good part of what the rest of a line costs.
  void Read(Statusz &sf, Vasarlo &df) {
    const char *sor, *vege;
    if (f.TeljesSorok(sor, vege)) [[likely]] {
      f.Atlep(SorOlvasasValasztott(sor, vege, f.PufferVege(), sf, df) + 1);
      return;
    }
    SorBeolvasas(sf, df);
  }

  void Zar();

  // The reading underneath, for what it tells of the file beyond the
  // customers (where the next line begins, whether the lines ran out at a
  // limit of the stretch, the file's size and descriptor).
  const Szovegfajl &Fajl() const { return f; }

protected:
  // Read for a line that must come from Szovegfajl::Sor.
  void SorBeolvasas(Statusz &sf, Vasarlo &df);

  Szovegfajl f;
};
