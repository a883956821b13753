// A customer's report line, as VevoSor writes it into the output.

#include "Jelentes.h"
#include "Kimenet.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// The customers' lines for names of every length up to well beyond a short
// one's 15 bytes, the empty name of the customer before the first read
// included, each in a string that held a longer name before, so that the
// bytes behind its end are not its own; and totals of every length.
std::vector<std::pair<Adat, std::string>> VevoSorok() {
  const std::pair<float, const char *> sulyok[] = {{2.5f, "2.5"},
                                                   {0.0f, "0"},
                                                   {1234.5f, "1234.5"},
                                                   {0.125f, "0.125"},
                                                   {654321.0f, "654321"}};
  std::vector<std::pair<Adat, std::string>> sorok;
  for (std::size_t n = 0; n <= 40; ++n) {
    Adat a{std::string(48, 'X'), sulyok[n % std::size(sulyok)].first};
    a.Nev.assign(n, static_cast<char>('a' + n % 26));
    if (n != 0)
      a.Nev.back() = '|';
    std::string sor =
        a.Nev + " vasarolt mennyisege:" + sulyok[n % std::size(sulyok)].second +
        "kg\n";
    sorok.emplace_back(std::move(a), std::move(sor));
  }
  return sorok;
}

TEST(VevoSor, WritesTheNameTheTextAndTheTotal) {
  Kimenet ki;
  for (const auto &[a, sor] : VevoSorok()) {
    ki.Torol();
    VevoSor(ki, a);
    EXPECT_EQ(ki.Tartalom(), sor) << a.Nev.size() << " byte name";
  }
}

// Many lines in a row: the buffer grows under them at every place of a
// line, and each stays whole, in order.
TEST(VevoSor, LinesStayWholeWhileTheBufferGrows) {
  Kimenet ki;
  std::string elvart;
  const auto sorok = VevoSorok();
  for (std::size_t i = 0; i < 20000; ++i) {
    const auto &[a, sor] = sorok[(i * 7) % sorok.size()];
    VevoSor(ki, a);
    elvart += sor;
  }
  EXPECT_TRUE(ki.Tartalom() == elvart)
      << ki.Tartalom().size() << " bytes kept, " << elvart.size() << " written";
}

// VevoSorHossza is at least what VevoSor writes, for the number writer's
// longest outputs: negative, six digits, in the exponent form at every
// decimal exponent (and so every exponent's number of digits), the plain
// form's longest, infinities and NaN; with names about a short one's length.
TEST(VevoSorHossza, AtLeastWhatVevoSorWrites) {
  std::vector<float> sulyok = {-0.000123457f,
                               -123457.0f,
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(),
                               -std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::max()};
  for (int e = -149; e <= 127; ++e)
    sulyok.push_back(-std::ldexp(1.2345678f, e));
  Kimenet ki;
  for (std::size_t n : {0, 1, 14, 15, 16, 17, 40}) {
    for (float suly : sulyok) {
      const Adat a{std::string(n, 'v'), suly};
      ki.Torol();
      VevoSor(ki, a);
      ASSERT_LE(ki.Tartalom().size(), VevoSorHossza(a))
          << n << " byte name, " << ki.Tartalom();
    }
  }
}

} // namespace
