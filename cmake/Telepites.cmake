# Installation: the program in bin/, its manual page in share/man/man1/, its
# licence in share/doc/napi_jelentes/, and a Debian package built from the
# same rules by `cpack -G DEB`.
include(GNUInstallDirs)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsCsomag.cmake)
  return()
endif()

install(TARGETS napi_jelentes RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/napi_jelentes.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence, in share/doc/napi_jelentes/; the package carries it as its
# Debian copyright file instead (DebianCopyright.cmake).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
# A Debian package name cannot hold '_'.
set(CPACK_PACKAGE_NAME napi-jelentes)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT
  "napi_jelentes fejlesztok <napi-jelentes@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "egy bolt napi eladasainak jelentese suly szerint")
# The summary above is the package's synopsis line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A napi_jelentes megkerdezi egy eladasi fajl nevet, soronkent beolvassa
(vasarlo neve, majd termek es mennyiseg parok kilogrammban), kiirja minden
vasarlo osszes vasarolt mennyiseget, vegul a bolt napi osszes eladott
mennyiseget.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps fills Depends from the libraries the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# `cmake --install` leaves the manual page plain and the licence as it is;
# in the Debian package the page goes gzipped and the licence becomes
# /usr/share/doc/napi-jelentes/copyright, as Debian wants them. Other
# generators (`cpack -G TGZ`) pack what `cmake --install` installs.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KezikonyvTomorites.cmake
  ${CMAKE_CURRENT_LIST_DIR}/DebianCopyright.cmake)
include(CPack)
