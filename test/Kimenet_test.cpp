// The output kept in memory: what a piece of the report is written into.

#include "Kimenet.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Texts of every kind of length, through Ir and through Hely and Lep, around
// and far beyond the first buffer's size: the buffer grows under them, and
// what was written stays as it was, in order.
TEST(KimenetMemoriaban, KeepsEverythingInOrderWhileItGrows) {
  Kimenet ki;
  std::string elvart;
  const std::size_t hosszak[] = {0,
                                 1,
                                 15,
                                 Kimenet::Kapacitas - 20,
                                 Kimenet::Kapacitas,
                                 Kimenet::Kapacitas + 1,
                                 3 * Kimenet::Kapacitas + 7,
                                 2,
                                 40};
  for (int kor = 0; kor < 3; ++kor) {
    for (std::size_t i = 0; i < std::size(hosszak); ++i) {
      std::string s(hosszak[i], static_cast<char>('a' + (i + kor) % 26));
      if (!s.empty())
        s.back() = '|';
      ki.Ir(s);
      elvart += s;
      // Room asked for in place, written to and kept in part.
      char *p = ki.Hely(16);
      std::memcpy(p, "0123456789abcdef", 16);
      ki.Lep(5);
      elvart += "01234";
    }
  }
  ki.Urit(); // nowhere to write it: it stays
  EXPECT_TRUE(ki.Tartalom() == elvart)
      << ki.Tartalom().size() << " bytes kept, " << elvart.size() << " written";
  ki.Torol();
  EXPECT_TRUE(ki.Tartalom().empty());
  ki.Ir("utana");
  EXPECT_EQ(ki.Tartalom(), "utana");
}

} // namespace
