// setenv and unsetenv, which the tests use to set the environment of the
// test process itself, for the Windows runtime, which has _putenv_s
// instead. The Windows build of the tests includes this in front of every
// source file.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int setenv(const char *nev, const char *ertek, int felulir);
int unsetenv(const char *nev);

#ifdef __cplusplus
}
#endif
