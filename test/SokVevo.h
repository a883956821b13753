// A sales file of many alike customers, for the tests that need a file of a
// given size and the report it gives up to any point.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// n customers of 1.5 kg each: the sales file, the report line of each
// customer and the file offset behind each customer's line.
struct SokVevo {
  std::string fajl;
  std::vector<std::string> sorok;
  std::vector<std::size_t> sorvegek;
};

inline SokVevo SokVevot(int n) {
  SokVevo s;
  for (int i = 0; i < n; ++i) {
    std::string nev = "vevo" + std::to_string(i);
    s.fajl += nev + " alma 1 korte 0.5\n";
    s.sorok.push_back(nev + " vasarolt mennyisege:1.5kg\n");
    s.sorvegek.push_back(s.fajl.size());
  }
  return s;
}

// The report lines of the customers whose lines end within the first n bytes
// of the file, the total line not included.
inline std::string SorokEddig(const SokVevo &s, std::size_t n) {
  std::string sorok;
  for (std::size_t i = 0; i < s.sorok.size() && s.sorvegek[i] <= n; ++i)
    sorok += s.sorok[i];
  return sorok;
}
