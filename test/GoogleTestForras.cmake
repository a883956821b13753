# GoogleTest: the installed one, or one built here from the sources of the
# Debian googletest package where the installed libraries do not fit: in a
# cross build (Debian has no MinGW build of them), or with another standard
# library than the one they were built with (libc++: they use libstdc++).
option(NAPI_JELENTES_GTEST_FORRASBOL
  "Build GoogleTest from its sources instead of using the installed one" OFF)
set(NAPI_JELENTES_GTEST_FORRAS /usr/src/googletest CACHE PATH
  "The GoogleTest sources (Debian package googletest)")

if(NOT CMAKE_CROSSCOMPILING AND NOT NAPI_JELENTES_GTEST_FORRASBOL)
  find_package(GTest)
endif()
if(NOT TARGET GTest::gtest)
  if(NOT EXISTS "${NAPI_JELENTES_GTEST_FORRAS}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest to use: install libgtest-dev, or "
      "googletest for its sources in ${NAPI_JELENTES_GTEST_FORRAS}")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${NAPI_JELENTES_GTEST_FORRAS}
    ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its code is not ours: its warnings do not fail our build.
  foreach(cel gtest gtest_main)
    set_target_properties(${cel} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    target_compile_options(${cel} PRIVATE -w)
  endforeach()
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
