// What the tests share: where the fixtures are, an environment variable set
// for a scope, what kind of build runs them, and the plain way a person
// splits a sales file into lines and words. Header only, so that the fuzz
// targets and the references take it without a library.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef NAPI_JELENTES_FIXTURES
// The path of a file in test/fixtures.
inline std::string Fixture(const std::string &nev) {
  return std::string(NAPI_JELENTES_FIXTURES) + "/" + nev;
}
#endif

// Sets one environment variable (or removes it, for nullopt) for the life of
// the object, and puts back what stood there before.
class KornyezetiValtozo {
public:
  KornyezetiValtozo(std::string nev, std::optional<std::string> ertek)
      : nev(std::move(nev)) {
    if (const char *v = std::getenv(this->nev.c_str()))
      regi = v;
    Beallit(ertek);
  }
  ~KornyezetiValtozo() { Beallit(regi); }
  KornyezetiValtozo(const KornyezetiValtozo &) = delete;
  KornyezetiValtozo &operator=(const KornyezetiValtozo &) = delete;

protected:
  void Beallit(const std::optional<std::string> &ertek) const {
#ifdef _WIN32
    // The Windows runtime has no setenv; an empty value removes a variable
    // there, so a variable cannot be set to the empty string.
    ::_putenv_s(nev.c_str(), ertek ? ertek->c_str() : "");
#else
    if (ertek)
      ::setenv(nev.c_str(), ertek->c_str(), 1);
    else
      ::unsetenv(nev.c_str());
#endif
  }
  std::string nev;
  std::optional<std::string> regi;
};

// CimSzanitalt: built with AddressSanitizer, which keeps freed memory in
// quarantine and adds shadow memory, or with ThreadSanitizer, which maps
// shadow memory over most of the address space: memory bounds do not hold.
// LassuEpites: any sanitizer, or no optimisation: every input costs many
// times more, so long checks take a fraction of their inputs.
#if defined(__has_feature)
#define NAPI_JELENTES_HAS_FEATURE(x) __has_feature(x)
#else
#define NAPI_JELENTES_HAS_FEATURE(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) ||           \
    NAPI_JELENTES_HAS_FEATURE(address_sanitizer) ||                            \
    NAPI_JELENTES_HAS_FEATURE(thread_sanitizer)
inline constexpr bool CimSzanitalt = true;
#else
inline constexpr bool CimSzanitalt = false;
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) ||           \
    !defined(__OPTIMIZE__) || NAPI_JELENTES_HAS_FEATURE(address_sanitizer) ||  \
    NAPI_JELENTES_HAS_FEATURE(memory_sanitizer) ||                             \
    NAPI_JELENTES_HAS_FEATURE(thread_sanitizer) ||                             \
    NAPI_JELENTES_HAS_FEATURE(undefined_behavior_sanitizer)
inline constexpr bool LassuEpites = true;
#else
inline constexpr bool LassuEpites = false;
#endif

// The separators of a sales line and of the typed name: blank, tab, LF,
// vertical tab, form feed and CR. Every other byte belongs to a word.
constexpr bool SimaElvalaszto(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// The word at or after position j of sor, separators in front skipped; j
// moves behind it. Empty when only separators are left.
inline std::string_view KovetkezoSzo(std::string_view sor, std::size_t &j) {
  while (j < sor.size() && SimaElvalaszto(sor[j]))
    ++j;
  const std::size_t eleje = j;
  while (j < sor.size() && !SimaElvalaszto(sor[j]))
    ++j;
  return sor.substr(eleje, j - eleje);
}

// The customer lines of a sales file as a person reads them, without their
// line ends: the data end at a byte 26, at the first line that is empty or
// only separators, or at the end of the bytes; a CR LF pair ends a line as
// a LF does.
inline std::vector<std::string_view> AdatSorok(std::string_view adat) {
  adat = adat.substr(0, adat.find('\x1a'));
  std::vector<std::string_view> sorok;
  std::size_t i = 0;
  while (i < adat.size()) {
    const std::size_t lf = adat.find('\n', i);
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
    if (KovetkezoSzo(sor, j).empty())
      break;
    sorok.push_back(sor);
  }
  return sorok;
}

// The customers' names in the order of the data: each line's first word.
inline std::vector<std::string> AdatNevek(std::string_view adat) {
  std::vector<std::string> nevek;
  for (std::string_view sor : AdatSorok(adat)) {
    std::size_t j = 0;
    nevek.emplace_back(KovetkezoSzo(sor, j));
  }
  return nevek;
}
