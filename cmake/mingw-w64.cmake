# Cross build for 64-bit Windows with MinGW-w64 (Debian package
# g++-mingw-w64-x86-64-posix), the programs run under Wine:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#   cmake --build build-win -j2 && ctest --test-dir build-win
# Everything is linked statically, so napi_jelentes.exe needs no DLL beside
# it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(napi_jelentes_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${napi_jelentes_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${napi_jelentes_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${napi_jelentes_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${napi_jelentes_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread (which the posix thread model
# brings in) all linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Wine with its messages off, a prefix of its own in the build tree, so
# that no user's prefix is touched, and a locale that every system has:
# Wine turns file names into the Unix locale's encoding, and under a locale
# that is not installed a name with a byte above 127 could not be made. Start `wineserver -p` with the same
# WINEPREFIX before a long test run: otherwise every program started pays
# for a fresh server.
find_program(NAPI_JELENTES_WINE NAMES wine wine64)
if(NAPI_JELENTES_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    env LC_ALL=C.UTF-8 WINEDEBUG=-all
    WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    ${NAPI_JELENTES_WINE})
endif()
