#include "EgyszeruOlvasas.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool EgyszeruElvalaszto(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

namespace {

bool Jegy(char c) { return c >= '0' && c <= '9'; }

} // namespace

EgyszeruMennyiseg EgyszeruMennyisegOlvas(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && EgyszeruElvalaszto(s[i]))
    ++i;
  std::size_t kezd = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    ++i;
  std::size_t jegyek = 0;
  for (; i < s.size() && Jegy(s[i]); ++i)
    ++jegyek;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && Jegy(s[i]); ++i)
      ++jegyek;
  if (jegyek == 0)
    return {0.0f, i, false};
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
      ++i;
    std::size_t kitevo_jegyek = 0;
    for (; i < s.size() && Jegy(s[i]); ++i)
      ++kitevo_jegyek;
    if (kitevo_jegyek == 0)
      return {0.0f, i, false};
  }
  std::string szam(s.substr(kezd, i - kezd));
  float x = std::strtof(szam.c_str(), nullptr);
  if (std::isinf(x))
    return {std::copysign(FLT_MAX, x), i, false};
  return {x, i, true};
}

std::vector<EgyszeruVasarlo> EgyszeruBeolvas(std::string_view adat) {
  adat = adat.substr(0, adat.find('\x1a'));
  std::vector<EgyszeruVasarlo> vevok;
  std::size_t i = 0;
  while (i < adat.size()) {
    std::size_t lf = adat.find('\n', i);
    std::string_view sor;
    if (lf == std::string_view::npos) {
      sor = adat.substr(i);
      i = adat.size();
    } else {
      sor = adat.substr(i, lf - i);
      i = lf + 1;
      if (!sor.empty() && sor.back() == '\r')
        sor.remove_suffix(1);
    }
    std::size_t j = 0;
    auto szo = [&]() {
      while (j < sor.size() && EgyszeruElvalaszto(sor[j]))
        ++j;
      std::size_t eleje = j;
      while (j < sor.size() && !EgyszeruElvalaszto(sor[j]))
        ++j;
      return std::string(sor.substr(eleje, j - eleje));
    };
    EgyszeruVasarlo v;
    v.nev = szo();
    if (v.nev.empty())
      break;
    for (;;) {
      std::string termek = szo();
      if (termek.empty())
        break;
      EgyszeruMennyiseg m = EgyszeruMennyisegOlvas(sor.substr(j));
      v.termekek.push_back(termek);
      v.mennyisegek.push_back(m.ertek);
      if (!m.rendben)
        break;
      j += m.hossz;
    }
    vevok.push_back(v);
  }
  return vevok;
}

float EgyszeruOsszeg(const std::vector<float> &v) {
  float s = 0.0f;
  for (float x : v)
    s = s + x;
  return s;
}

std::string EgyszeruSzam(float x, int kitevo_jegyek) {
  if (std::isnan(x))
    return "nan";
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, "%.6g", static_cast<double>(x));
  std::string s = puffer;
  std::size_t e = s.find('e');
  if (e == std::string::npos)
    return s;
  // "e+05": the sign stays, the digits are padded.
  std::string jegyek = s.substr(e + 2);
  while (static_cast<int>(jegyek.size()) < kitevo_jegyek)
    jegyek.insert(0, 1, '0');
  return s.substr(0, e + 2) + jegyek;
}

bool UgyanazAFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}
