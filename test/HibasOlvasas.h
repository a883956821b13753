// Runs the program with the read-fault library of HibasOlvasas.cpp preloaded
// (POSIX systems only: it needs LD_PRELOAD).
#pragma once

#include "Futtatas.h"

#include <cstddef>
#include <cstdlib>
#include <string>

#ifndef NAPI_JELENTES_HIBAS_OLVASAS
#error "NAPI_JELENTES_HIBAS_OLVASAS must name the read-failure library"
#endif

// ASAN_OPTIONS for a program with the library preloaded: a sanitized
// program wants its runtime first among the libraries, and here it is not.
inline std::string AsanBeallitas() {
  const char *asan = std::getenv("ASAN_OPTIONS");
  return std::string(asan == nullptr ? "" : asan) + ":verify_asan_link_order=0";
}

// The report of a sales file of these bytes that the preloaded library
// spoils once the program has read its first n bytes: valtozo is
// HIBAS_OLVASAS_UTAN to make every read beyond fail, CSONKITAS_UTAN to
// truncate the file there.
inline Futas ShimmelOlvasva(const char *valtozo, const std::string &tartalom,
                            std::size_t n) {
  IdeiglenesKonyvtar dir;
  FuttatasiBeallitas b;
  b.kornyezet.emplace_back("LD_PRELOAD", NAPI_JELENTES_HIBAS_OLVASAS);
  b.kornyezet.emplace_back(valtozo, std::to_string(n));
  b.kornyezet.emplace_back("ASAN_OPTIONS", AsanBeallitas());
  return Futtat(dir.Fajl("eladasok.txt", tartalom) + "\n", b);
}
