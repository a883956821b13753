// The program's failures: one list, one table of their messages, and the one
// way of giving up that every caller uses.
#pragma once

#include <string_view>

enum class Hiba { HibasFajlnev, OlvasasiHiba, IrasiHiba, NincsMemoria };

// What each failure writes to standard error, in the order of Hiba.
inline constexpr std::string_view HibaUzenetek[] = {
    "Hibas fajlnev\n",
    "Olvasasi hiba\n",
    "Irasi hiba\n",
    "Nincs eleg memoria\n",
};

inline std::string_view Uzenet(Hiba h) {
  return HibaUzenetek[static_cast<int>(h)];
}

// Writes the message of h to standard error, after what the report has
// buffered so far, and ends the process with exit status 1. Under a
// HibaDobassal it throws a HibaKivetel instead (see there).
[[noreturn]] void HibaKilepes(Hiba h);

struct HibaKivetel {
  Hiba hiba;
};

// While one lives, a failure on the calling thread unwinds instead of ending
// the process: HibaKilepes throws a HibaKivetel, and memory that runs out
// throws std::bad_alloc (the program's new handler asks HibaDobando). The
// threads that make pieces of the report live under one, and so does the
// thread that writes the report while they run: ending the process there
// would pull it from under the others, and only the writer knows what has
// been written and what can still be done.
class HibaDobassal {
public:
  HibaDobassal();
  ~HibaDobassal();
  HibaDobassal(const HibaDobassal &) = delete;
  HibaDobassal &operator=(const HibaDobassal &) = delete;

protected:
  bool elozo; // the thread's setting before, given back at the end
};

bool HibaDobando();
