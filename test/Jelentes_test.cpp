// A customer's report line, as VevoSor writes it into the output.

#include "Jelentes.h"
#include "Kimenet.h"

#include <gtest/gtest.h>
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

} // namespace
