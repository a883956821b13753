// The part of the runner that is the same on every system: reading a
// captured file and the temporary directory's files.

#include "Futtatas.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

std::string FajlTartalom(const std::string &utvonal) {
  std::ifstream be(utvonal, std::ios::binary);
  std::ostringstream s;
  s << be.rdbuf();
  return s.str();
}

IdeiglenesKonyvtar::~IdeiglenesKonyvtar() {
  std::error_code ec;
  std::filesystem::remove_all(utvonal, ec);
}

std::string IdeiglenesKonyvtar::Fajl(const std::string &nev,
                                     const std::string &tartalom) const {
  std::string ut = utvonal + "/" + nev;
  std::ofstream ki(ut, std::ios::binary);
  ki.write(tartalom.data(), static_cast<std::streamsize>(tartalom.size()));
  if (!ki)
    throw std::runtime_error("cannot write " + ut);
  return ut;
}
