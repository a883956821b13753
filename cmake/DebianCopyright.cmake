# Run by CPack after it has installed into its staging directory and before
# it packs: the licence that `cmake --install` puts beside the documentation
# becomes the package's copyright file, in the machine-readable format
# Debian asks for, under the package's own name.
# Debian's way only: a TGZ keeps the page plain and the licence as it is.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE licencek
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/napi_jelentes/LICENSE")
list(LENGTH licencek db)
if(NOT db EQUAL 1)
  message(FATAL_ERROR "expected one staged LICENSE, found: ${licencek}")
endif()
file(READ "${licencek}" szoveg)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${szoveg}")
set(jogosult "${CMAKE_MATCH_1}")
string(FIND "${szoveg}" "Permission is hereby granted" eleje)
if(jogosult STREQUAL "" OR eleje LESS 0)
  message(FATAL_ERROR "${licencek} is not the expected MIT licence")
endif()
string(SUBSTRING "${szoveg}" ${eleje} -1 feltetelek)
string(STRIP "${feltetelek}" feltetelek)
# In a field of several lines every line is indented by one blank, and an
# empty line is written as a lone period.
string(REPLACE "\n\n" "\n.\n" feltetelek "${feltetelek}")
string(REPLACE "\n" "\n " feltetelek "${feltetelek}")

get_filename_component(doc "${licencek}" DIRECTORY)
get_filename_component(share_doc "${doc}" DIRECTORY)
file(WRITE "${share_doc}/napi-jelentes/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: napi_jelentes

Files: *
Copyright: ${jogosult}
License: Expat
 ${feltetelek}
")
file(REMOVE_RECURSE "${doc}")
