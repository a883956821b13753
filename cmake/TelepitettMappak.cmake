# Run by `cmake --install` before it installs anything (Telepites.cmake):
# writes down the folders it is about to make, the ones of
# napi_jelentes_celok (where the files go) and those above them, up to the
# first one that is there already. The list goes into napi_jelentes_mappalista
# (install_folders.txt in the build folder), each folder before the one
# holding it, so that after the files of install_manifest.txt are removed,
#   xargs -r rmdir --ignore-fail-on-non-empty < build/install_folders.txt
# removes the folders that the install made and that are empty then, and no
# folder that was there before it. A folder listed by an earlier install that
# is still there stays listed: installing again into the same prefix makes
# no folder, and its uninstall still has those to remove. CPack's own
# installs into its staging folder are not written down.
set(helyek "")
foreach(cel IN LISTS napi_jelentes_celok)
  if(NOT IS_ABSOLUTE "${cel}")
    set(cel "${CMAKE_INSTALL_PREFIX}/${cel}")
  endif()
  list(APPEND helyek "$ENV{DESTDIR}${cel}")
endforeach()
list(GET helyek 0 elso)
string(FIND "${elso}" "${napi_jelentes_csomagolas}" hol)
if(hol EQUAL 0)
  return()
endif()

set(mappak "")
foreach(mappa IN LISTS helyek)
  cmake_path(SET mappa NORMALIZE "${mappa}")
  string(REGEX REPLACE "(.)/+$" "\\1" mappa "${mappa}")
  while(NOT mappa STREQUAL "" AND NOT EXISTS "${mappa}")
    list(APPEND mappak "${mappa}")
    cmake_path(GET mappa PARENT_PATH felette)
    if(felette STREQUAL mappa)
      break()
    endif()
    set(mappa "${felette}")
  endwhile()
endforeach()
if(EXISTS "${napi_jelentes_mappalista}")
  file(STRINGS "${napi_jelentes_mappalista}" korabbiak)
  foreach(mappa IN LISTS korabbiak)
    if(IS_DIRECTORY "${mappa}")
      list(APPEND mappak "${mappa}")
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES mappak)
# A folder's name is a prefix of the names inside it, so in descending order
# every folder comes after those it holds.
list(SORT mappak ORDER DESCENDING)
list(JOIN mappak "\n" szoveg)
if(mappak)
  string(APPEND szoveg "\n")
endif()
file(WRITE "${napi_jelentes_mappalista}" "${szoveg}")
