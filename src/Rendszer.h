// The program's calls to the operating system, all in one place: opening
// and reading the sales file, from front to back or at given offsets (so
// that threads can read one file side by side), reading standard input,
// writing a descriptor, the count of CPUs the process may use, the limit on
// its address space (with a container's limits taken over), and threads with
// stacks of the program's size; and what the program must know of the
// standard library and the build's tools. Everything else in the program is
// plain portable C++, and no system header reaches it through this one.
#pragma once

#include <cstddef>
#include <string>

// Opens the named file for reading, with no translation of its bytes (the
// program does its own text-mode reading) and not inherited by child
// processes. -1 when it cannot be opened, when the name holds a NUL byte (no
// file has such a name) or when it names a directory (which some systems
// open for reading).
int FajlMegnyitas(const std::string &nev);

// The size in bytes of the open file fd when it is a regular file, one that
// holds its bytes and knows how many it holds; -1 for anything else (a pipe,
// a terminal, a device) and when the size cannot be learnt.
long long FajlMeret(int fd);

// Reads up to n bytes from fd into hova, going on after interruptions and
// waiting while a descriptor that does not block has nothing yet: the count
// read, 0 at the end of the file, -1 on a read error.
long long Olvasas(int fd, char *hova, std::size_t n);

// Writes all of [p, p + n) to fd, going on after partial writes and
// interruptions, and waiting while a descriptor that does not block is full
// (a pipe whose reader is slow); false on the first real failure.
bool MindKiir(int fd, const char *p, std::size_t n);

// Closes fd; false when the close reports a failure. A write that the
// system took but could not finish (a network file system, a quota met on
// delayed allocation) may show only here. The close is not tried again
// after an interruption: the descriptor is already gone then (on Linux),
// and a second close could close one another thread has just opened; what
// became of the data is not known, so that counts as a failure too.
bool Lezaras(int fd);

// True when fd is a terminal, a console that a person watches.
bool Terminal(int fd);

// True when a read of fd has something to give at once (or an end or an
// error to report), without waiting for more input.
bool AzonnalOlvashato(int fd);

// The system's limit on the length of a file name, in bytes: no name longer
// than this opens a file (on some systems the limit counts a terminating NUL,
// so the longest name that opens is one byte shorter).
std::size_t UtvonalKorlat();

// The descriptors of the console streams.
inline constexpr int BemenetFd = 0;
inline constexpr int KimenetFd = 1;
inline constexpr int HibaFd = 2;

// Reads up to n bytes from fd at the offset hol, whatever the file's own
// position, so that several threads can read one open file side by side:
// the count read, 0 at the end of the file, -1 on a read error. Some systems
// (Windows) move the file's position as they do it, so a descriptor read
// this way is not read with Olvasas as well.
long long PozicionaltOlvasas(int fd, char *hova, std::size_t n, long long hol);

// How many CPUs this process may run on: the CPUs of its affinity mask on
// Linux and Windows (which taskset, start /affinity or a container's set
// of CPUs narrow), elsewhere every CPU the system reports; on Linux no more
// than a CPU quota of its control groups is worth (see KvotaProcesszorai):
// a process held to the time of one CPU counts one CPU, however many its
// mask holds. At least 1.
unsigned ElerhetoProcesszorok();

// The limit on this process's address space and how much of it the process
// uses now, in bytes: korlat is -1 when there is no limit, hasznalt -1 when
// it cannot be learnt. On Windows there is no such limit on a process (a
// job object caps committed memory, not address space): always -1 and -1.
struct Cimter {
  long long korlat;
  long long hasznalt;
};
Cimter CimterHelyzet();

// Holds the process's address space from now on to what it uses now and
// hely bytes more (nothing for -1), unless a tighter limit is set already:
// every byte that the process maps from then on is address space, so no
// more memory than hely can be taken either, and what the program asks for
// beyond it is refused as under ulimit -v. CimterHelyzet reads the limit
// back. On Windows, where a job object caps committed memory itself, it
// does nothing.
void CimterKorlatozas(long long hely);

// Takes a container's limits as the process's own, once, at the start: the
// CPU quota of its control groups is read for ElerhetoProcesszorok, and on
// Linux, where the groups limit their memory, the room that the tightest
// limit leaves (see VezerlocsoportKorlatok) becomes the room of the
// address space (CimterKorlatozas). Memory that would run out under the
// group's limit, where the kernel kills a process without a word, is then
// refused to the program, which says so. (A job object's CPU rate on
// Windows is not read.)
void KontenerKorlatokAtvetele();

// A thread of the program's own: fuggveny(adat), run on a stack of a size
// the program sets.
struct SzalFeladat {
  void (*fuggveny)(void *);
  void *adat;
};
// A thread that SzalInditas started, until SzalBevaras has waited for it.
// What it holds is the system's business, known only where the threads are
// made (Rendszer.cpp, Rendszer_windows.cpp).
struct SzalAllapot;
using SzalAzonosito = SzalAllapot *;

// Starts feladat on a new thread with a stack of verem bytes, not one the
// system sizes from its limits: a small stack limit would otherwise leave
// the thread too little. The stack is given back when the thread has been
// waited for, not kept for another thread, so that memory is there again
// for the rest of the program. feladat must live until the thread has been
// waited for. False when the system refuses.
bool SzalInditas(const SzalFeladat &feladat, std::size_t verem,
                 SzalAzonosito &szal);

// Waits until a thread started by SzalInditas has ended.
void SzalBevaras(SzalAzonosito szal);

// ------------------------------------------------ the library and the build

// The bytes a std::string holds inside itself, with no heap block: 15 in
// libstdc++; another library is asked once.
#if defined(__GLIBCXX__)
inline constexpr std::size_t StringBelsoKapacitas = 15;
#else
inline const std::size_t StringBelsoKapacitas = std::string().capacity();
#endif

// True in a build with ThreadSanitizer, which keeps close to 1 MiB of each
// thread's state in its thread-local storage, on the thread's stack.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NAPI_JELENTES_SZALFIGYELO 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(NAPI_JELENTES_SZALFIGYELO)
inline constexpr bool SzalfigyeloAlatt = true;
#else
inline constexpr bool SzalfigyeloAlatt = false;
#endif

// The address space that a new thread's malloc may take for a heap of its
// own: glibc's, the one the program has on Linux, reserves 64 MiB for each
// thread's heap and maps 128 MiB while it aligns a new one. Where that does
// not fit, each of the thread's allocations is mapped on its own and
// unmapped when freed, a system call every time.
inline constexpr long long SzalHeapCimter = 128LL << 20;
