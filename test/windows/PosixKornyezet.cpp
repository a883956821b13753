/*
 * Both functions go through _putenv_s and turn its nonzero error codes into -1.
 */
#include "PosixKornyezet.h"

#include <cstdlib>

extern "C" int setenv(const char *nev, const char *ertek, int felulir) {
  // Keeping an existing value counts as success.
  if (!felulir && std::getenv(nev) != nullptr)
    return 0;
  return _putenv_s(nev, ertek) == 0 ? 0 : -1;
}

// An empty value removes the variable.
extern "C" int unsetenv(const char *nev) {
  return _putenv_s(nev, "") == 0 ? 0 : -1;
}
