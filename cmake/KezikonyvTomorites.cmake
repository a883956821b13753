# Run by CPack after it has installed into its staging directory and before
# it packs: gzips every manual page there, of every language. -n keeps name and time out of the
# gzip header, so the package is the same from build to build.
# Debian's way only: a TGZ keeps the page plain and the licence as it is.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE oldalak
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/*.[1-9]")
foreach(oldal IN LISTS oldalak)
  execute_process(COMMAND gzip -9nf "${oldal}" RESULT_VARIABLE eredmeny)
  if(NOT eredmeny EQUAL 0)
    message(FATAL_ERROR "gzip ${oldal}: ${eredmeny}")
  endif()
endforeach()
