# Cross build for Linux on another processor with Debian's cross compilers
# (packages g++-aarch64-linux-gnu, g++-arm-linux-gnueabihf,
# g++-s390x-linux-gnu), the programs run under qemu-user (package
# qemu-user-static):
#   cmake -S . -B build-cross-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/linux-qemu.cmake \
#     -DNAPI_JELENTES_CEL=arm-linux-gnueabihf
#   cmake --build build-cross-armhf -j2 && ctest --test-dir build-cross-armhf
# NAPI_JELENTES_CEL is the target's triple: aarch64-linux-gnu (the default),
# arm-linux-gnueabihf (32-bit) or s390x-linux-gnu (big-endian).
#
# No binfmt_misc handler is needed: CTest starts every test program through
# the emulator, and the end-to-end tests start the program through it too
# (NAPI_JELENTES_EMULATOR, test/CMakeLists.txt). The emulator is the static
# build of qemu: a dynamic one would be started by the host's loader, which
# would read the LD_PRELOAD meant for the target's loader (the read-fault
# library) and complain of its processor on standard error.
set(NAPI_JELENTES_CEL aarch64-linux-gnu CACHE STRING
  "The target's triple: aarch64-linux-gnu, arm-linux-gnueabihf or s390x-linux-gnu")
# Configuring tries compilers in projects of their own, which see this file
# again but not the cache: they are handed the triple.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NAPI_JELENTES_CEL)

string(REGEX MATCH "^[^-]+" napi_jelentes_processzor "${NAPI_JELENTES_CEL}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${napi_jelentes_processzor})

set(CMAKE_C_COMPILER ${NAPI_JELENTES_CEL}-gcc)
set(CMAKE_CXX_COMPILER ${NAPI_JELENTES_CEL}-g++)

# The target's libraries and loader, installed with its cross compiler.
set(CMAKE_FIND_ROOT_PATH /usr/${NAPI_JELENTES_CEL})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu names the processors as the triples do.
find_program(NAPI_JELENTES_QEMU NAMES qemu-${napi_jelentes_processzor}-static
  NO_CACHE)
if(NAPI_JELENTES_QEMU)
  # -L: the target's loader and libraries are looked up under the cross
  # compiler's root, where Debian installs them.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NAPI_JELENTES_QEMU}
    -L /usr/${NAPI_JELENTES_CEL})
endif()
