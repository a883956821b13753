# Installation: the program in bin/, its manual pages in share/man/man1/
# (English) and share/man/hu/man1/ (Hungarian), the README and the licence
# in share/doc/napi-jelentes/, and a Debian package built from the same rules
# by `cpack -G DEB`.

# One documentation folder in every way of installing, named as the Debian
# package must name it (a package name cannot hold '_'). Set before
# GNUInstallDirs, which keeps a value already in the cache.
set(CMAKE_INSTALL_DOCDIR share/doc/napi-jelentes CACHE PATH
  "Documentation root (DATAROOTDIR/doc/napi-jelentes)")
include(GNUInstallDirs)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsCsomag.cmake)
  return()
endif()

# Every symbol bound at the start, so that the relocation table can be made
# read-only before the program runs (Debian's hardening asks for it).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_link_options(napi_jelentes PRIVATE LINKER:-z,relro,-z,now)
endif()

# First of the install rules: the folders the install is to make are written
# down for the uninstall, before they are made (TelepitettMappak.cmake).
install(CODE "set(napi_jelentes_celok \"${CMAKE_INSTALL_BINDIR};\
${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_MANDIR}/hu/man1;\
${CMAKE_INSTALL_DOCDIR}\")
set(napi_jelentes_mappalista \"${CMAKE_BINARY_DIR}/install_folders.txt\")
set(napi_jelentes_csomagolas \"${CMAKE_BINARY_DIR}/_CPack_Packages/\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TelepitettMappak.cmake)
install(TARGETS napi_jelentes RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/napi_jelentes.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/man/hu/napi_jelentes.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/hu/man1)
# The licence beside the README; the Debian package carries it as its
# copyright file instead (DebianCopyright.cmake).
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Whoever builds the package answers for it: the Maintainer field and the
# changelog's signature. The default is the project's own address, the one
# its commits carry.
set(NAPI_JELENTES_MAINTAINER
  "Seed af1bd1a8 maintainers <maintainers@users.noreply.c-seed-af1bd1a8.example>"
  CACHE STRING "The Debian package's Maintainer: Name <address>")
if(NOT NAPI_JELENTES_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<> ]+>$")
  message(FATAL_ERROR "NAPI_JELENTES_MAINTAINER must read 'Name <address>', "
    "not '${NAPI_JELENTES_MAINTAINER}'")
endif()
# The day of this version's release, for the package's changelog: fixed, so
# that the package is the same from build to build.
set(NAPI_JELENTES_KIADAS_NAPJA "Tue, 15 Dec 2026 00:00:00 +0000")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME napi-jelentes)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${NAPI_JELENTES_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily sales report of a shop by weight")
# The summary above is the package's synopsis line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "napi_jelentes asks for the name of a sales file, reads it line by line
(a customer's name, then pairs of product and quantity in kilograms), and
prints every customer's total quantity in file order, then the shop's daily
total. Big files are read in pieces on every CPU, giving the same report.
The program's texts are Hungarian without accents.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NAPI_JELENTES_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps fills Depends from the libraries the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Read by DebianCopyright.cmake: the changelog's date, and the strip that
# also drops the compiler's notes, as Debian's own packaging does.
set(CPACK_NAPI_JELENTES_KIADAS_NAPJA "${NAPI_JELENTES_KIADAS_NAPJA}")
set(CPACK_NAPI_JELENTES_STRIP "${CMAKE_STRIP}")
# `cmake --install` leaves the manual pages plain and the licence as it is;
# in the Debian package the pages go gzipped, the licence becomes
# /usr/share/doc/napi-jelentes/copyright and a changelog.gz joins it, as
# Debian wants them. Other generators (`cpack -G TGZ`) pack what
# `cmake --install` installs.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KezikonyvTomorites.cmake
  ${CMAKE_CURRENT_LIST_DIR}/DebianCopyright.cmake)
include(CPack)
