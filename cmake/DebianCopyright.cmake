# Run by CPack after it has installed into its staging directory and before
# it packs: the licence that `cmake --install` puts beside the README becomes
# the package's copyright file, in the machine-readable format Debian asks
# for, and a changelog joins them, as a native package carries it
# (changelog.gz). The program loses the compiler's version notes, which
# CPack's plain strip leaves.
# Debian's way only: a TGZ keeps the licence as it is.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE licencek
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/napi-jelentes/LICENSE")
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
file(WRITE "${doc}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: napi_jelentes

Files: *
Copyright: ${jogosult}
License: Expat
 ${feltetelek}
")
file(REMOVE "${licencek}")

# The changelog of a native package: one entry for this version, signed by
# the package's maintainer on the version's release day (both set in
# Telepites.cmake), so that the package is the same from build to build.
file(WRITE "${doc}/changelog"
"${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Release ${CPACK_PACKAGE_VERSION}.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${CPACK_NAPI_JELENTES_KIADAS_NAPJA}
")
execute_process(COMMAND gzip -9nf "${doc}/changelog" RESULT_VARIABLE eredmeny)
if(NOT eredmeny EQUAL 0)
  message(FATAL_ERROR "gzip ${doc}/changelog: ${eredmeny}")
endif()

file(GLOB programok "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/napi_jelentes")
foreach(program IN LISTS programok)
  execute_process(COMMAND "${CPACK_NAPI_JELENTES_STRIP}"
    --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE eredmeny)
  if(NOT eredmeny EQUAL 0)
    message(FATAL_ERROR "strip ${program}: ${eredmeny}")
  endif()
endforeach()
