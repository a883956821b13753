// Arbitrary bytes as the lines of a reader's buffer, read by every block
// reader the processor has and by the scalar reader: the same status, record
// and line end for every line. The first byte chooses how many readable bytes
// follow the data (0 to 127) and what they hold, so that the end of what may be
// read falls anywhere in a block; the buffer ends there, and the address
// sanitizer sees a read past it.

#include "SorOlvasok.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// One block reader's lines against the scalar reader's.
void Osszevet(const BlokkOlvaso &olvaso,
              const std::vector<OlvasottSor> &blokkos,
              const std::vector<OlvasottSor> &skalar,
              std::string_view tartalom) {
  if (blokkos.size() != skalar.size()) {
    std::fprintf(stderr, "mismatch: %zu lines read by %s, %zu by bytes\n",
                 blokkos.size(), olvaso.nev, skalar.size());
    std::abort();
  }
  for (std::size_t i = 0; i < skalar.size(); ++i) {
    const OlvasottSor &b = blokkos[i], &s = skalar[i];
    const char *mi = b.sf != s.sf                     ? "status"
                     : b.nev != s.nev                 ? "name"
                     : b.termekek != s.termekek       ? "products"
                     : b.mennyisegek != s.mennyisegek ? "quantities"
                     : b.vege != s.vege               ? "line end"
                                                      : nullptr;
    if (mi != nullptr) {
      std::fprintf(stderr, "mismatch: %s of line %zu, %s\n", mi, i, olvaso.nev);
      std::abort();
    }
    // The end is the line's LF or the end of the data.
    if (s.vege < 0 || static_cast<std::size_t>(s.vege) > tartalom.size() ||
        (static_cast<std::size_t>(s.vege) < tartalom.size() &&
         tartalom[static_cast<std::size_t>(s.vege)] != '\n')) {
      std::fprintf(stderr, "line %zu ends at %td, not at an LF\n", i, s.vege);
      std::abort();
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *adat,
                                      std::size_t meret) {
  if (meret == 0)
    return 0;
  const std::size_t tobblet = adat[0] & 0x7f;
  const char toltes = (adat[0] & 0x80) != 0 ? '\n' : '7';
  const std::string_view tartalom(reinterpret_cast<const char *>(adat + 1),
                                  meret - 1);
  OlvasoPuffer p(tartalom, tobblet, toltes);
  const auto skalar = p.Olvas(SorOlvasasSkalar);
  for (const BlokkOlvaso &olvaso : BlokkOlvasok())
    Osszevet(olvaso, p.Olvas(olvaso.olvaso), skalar, tartalom);
  return 0;
}
