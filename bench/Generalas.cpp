/*
 * Builds customer lines by picking words from fixed tables and composing quantities digit by
 * digit. Sor calls Nev once and then Par for each pair, and Par gets its amount from Mennyiseg.
 * Each choice goes through Kevesebb, which advances the one shared state, allapot, by a step of
 * Kovetkezo. The order and number of draws therefore fix the bytes: adding, dropping or moving a
 * draw, or resizing a table, changes what a given seed produces.
 */
#include "Generalas.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Nev favours low indexes, so the order here sets which families are frequent. Keep the size equal
// to the number of entries: a missing one would become an empty view.
constexpr std::array<std::string_view, 48> Csaladnevek = {
    "Nagy",    "Kovacs",   "Toth",   "Szabo",   "Horvath", "Varga",  "Kiss",
    "Molnar",  "Nemeth",   "Farkas", "Balogh",  "Papp",    "Takacs", "Juhasz",
    "Lakatos", "Meszaros", "Olah",   "Simon",   "Racz",    "Fekete", "Szilagyi",
    "Torok",   "Feher",    "Balazs", "Gal",     "Kis",     "Szucs",  "Kocsis",
    "Orsos",   "Pinter",   "Fodor",  "Szalai",  "Sipos",   "Magyar", "Lukacs",
    "Gulyas",  "Biro",     "Kiraly", "Katona",  "Laszlo",  "Jakab",  "Bogdan",
    "Balog",   "Sandor",   "Boros",  "Fazekas", "Kelemen", "Antal"};

constexpr std::array<std::string_view, 64> Utonevek = {
    "Anna",   "Bela",     "Cecil",     "Dora",    "Elemer",  "Ferenc",
    "Gabor",  "Hajnalka", "Ilona",     "Janos",   "Katalin", "Laszlo",
    "Maria",  "Norbert",  "Orsolya",   "Peter",   "Reka",    "Sandor",
    "Tamas",  "Ubul",     "Viktoria",  "Zoltan",  "Agnes",   "Bence",
    "Csaba",  "Denes",    "Erzsebet",  "Flora",   "Gyula",   "Henrietta",
    "Istvan", "Judit",    "Kalman",    "Lilla",   "Miklos",  "Nora",
    "Otto",   "Piroska",  "Rozsa",     "Szilvia", "Tibor",   "Vilma",
    "Zsofia", "Adam",     "Balint",    "Dalma",   "Eszter",  "Fanni",
    "Geza",   "Hanna",    "Imre",      "Jozsef",  "Klara",   "Levente",
    "Marton", "Noemi",    "Oszkar",    "Pal",     "Rita",    "Sara",
    "Timea",  "Vince",    "Zsuzsanna", "Aron"};

// Each product is one word, since Par uses blanks as the separators.
constexpr std::array<std::string_view, 48> Termekek = {
    "liszt",     "cukor",    "rizs",       "alma",     "korte",
    "szilva",    "banan",    "paradicsom", "paprika",  "hagyma",
    "burgonya",  "repa",     "kaposzta",   "kenyer",   "tej",
    "sajt",      "turo",     "vaj",        "tojas",    "kolbasz",
    "szalonna",  "csirke",   "sertescomb", "marhahus", "dio",
    "mak",       "zsemle",   "kifli",      "narancs",  "citrom",
    "szolo",     "meggy",    "cseresznye", "barack",   "sargarepa",
    "fokhagyma", "uborka",   "tok",        "bab",      "lencse",
    "borso",     "kukorica", "zabpehely",  "griz",     "mez",
    "kave",      "tea",      "so"};

// The amounts that shops sell most, as they are written on a receipt.
constexpr std::array<std::string_view, 20> Kerek = {
    "1",    "2",     "3",   "5",   "10", "12",  "0.5",  "1.5",  "2.5",  "0.25",
    "0.75", "0.125", "0.2", "1.2", "4",  "0.1", "2.06", "0.35", "3.75", "0.4"};

// Pairs a line: 1 to 8, short lines the commonest; 3.5 on average.
constexpr std::array<std::uint8_t, 16> ParDb = {1, 1, 2, 2, 2, 3, 3, 3,
                                                4, 4, 4, 5, 5, 6, 7, 8};

// Fills from the right, so leading zeros are kept: n = 7 with hossz = 3 gives "007". hossz may be
// at most 10, the size of jegy.
void Szamjegyek(std::string &ki, std::uint32_t n, int hossz) {
  char jegy[10];
  for (int i = hossz - 1; i >= 0; --i) {
    jegy[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  ki.append(jegy, static_cast<std::size_t>(hossz));
}

} // namespace

std::uint64_t Generalo::Kovetkezo() {
  // splitmix64: fast, and every seed gives a good sequence.
  std::uint64_t z = (allapot += 0x9e3779b97f4a7c15u);
  // Only the copy z is mixed; allapot keeps the plain sum. The products wrap modulo 2^64.
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

std::uint32_t Generalo::Kevesebb(std::uint32_t n) {
  // Scales the upper 32 bits to the range without a division: 0x80000000 with n = 8 gives 4. The
  // product of two 32-bit values fits in 64 bits, and the result stays below n.
  return static_cast<std::uint32_t>(((Kovetkezo() >> 32) * n) >> 32);
}

void Generalo::Nev(std::string &ki) {
  // The smaller of two draws: the first families and first names are the
  // regulars, the rest come now and then.
  std::uint32_t c = Kevesebb(Csaladnevek.size());
  std::uint32_t u = Kevesebb(Utonevek.size());
  // One draw decides for both tables, so a name takes five draws or three.
  if (Kevesebb(2) == 0) {
    c = std::min(c, Kevesebb(Csaladnevek.size()));
    u = std::min(u, Kevesebb(Utonevek.size()));
  }
  // No blank goes between the two parts, so the name stays one word, such as "NagyAnna".
  ki.append(Csaladnevek[c]);
  ki.append(Utonevek[u]);
}

void Generalo::Mennyiseg(std::string &ki) {
  // Of the eight values, 0 to 4 take a ready amount, 5 and 6 a whole part of 0 to 3, and 7 one of
  // 0 to 19.
  std::uint32_t r = Kevesebb(8);
  if (r < 5) {
    ki.append(Kerek[Kevesebb(Kerek.size())]);
    return;
  }
  // Weighed goods: mostly under 4 kg, now and then up to 19 kg, with one
  // to three decimals.
  std::uint32_t egesz = Kevesebb(r == 7 ? 20 : 4);
  Szamjegyek(ki, egesz, egesz < 10 ? 1 : 2);
  ki.push_back('.');
  int tizedes = static_cast<int>(1 + Kevesebb(3));
  std::uint32_t h = tizedes == 1 ? 10 : tizedes == 2 ? 100 : 1000;
  // Draws 1 to h - 1, so the decimals are never all zero and "0.00" cannot come out; 5 with three
  // decimals is written "005".
  Szamjegyek(ki, 1 + Kevesebb(h - 1), tizedes);
}

void Generalo::Par(std::string &ki) {
  ki.push_back(' ');
  ki.append(Termekek[Kevesebb(Termekek.size())]);
  ki.push_back(' ');
  Mennyiseg(ki);
}

void Generalo::Sor(std::string &ki, bool crlf) {
  Nev(ki);
  // The count is drawn once, before the first pair; repeated entries in ParDb act as weights, so 2
  // comes up in 3 of 16 draws.
  for (int i = ParDb[Kevesebb(ParDb.size())]; i > 0; --i)
    Par(ki);
  if (crlf)
    ki.push_back('\r');
  ki.push_back('\n');
}
