# The program's source units call only downward: no two of them depend on
# each other, directly or through others. A unit is a header and the files
# that implement it (X.h, X.cpp, X_windows.cpp); it depends on every unit
# whose header one of its files includes with quotes.
#
# cmake -DFORRASOK=<the src directory> -P NincsKor.cmake
# fails naming the units that stand in a circle.
cmake_minimum_required(VERSION 3.24)

file(GLOB fajlok "${FORRASOK}/*.h" "${FORRASOK}/*.cpp")
if(NOT fajlok)
  message(FATAL_ERROR "no source files in ${FORRASOK}")
endif()

set(egysegek "")
foreach(fajl IN LISTS fajlok)
  get_filename_component(nev "${fajl}" NAME_WE)
  string(REGEX REPLACE "_windows$" "" egyseg "${nev}")
  list(APPEND egysegek "${egyseg}")
  file(STRINGS "${fajl}" sorok REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(sor IN LISTS sorok)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\\.h\".*$" "\\1" cel "${sor}")
    if(NOT cel STREQUAL egyseg)
      list(APPEND fugg_${egyseg} "${cel}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES egysegek)

# Units that depend on no unit left are taken away, again and again; what
# cannot be taken away stands in a circle.
set(maradt ${egysegek})
set(valtozott TRUE)
while(valtozott)
  set(valtozott FALSE)
  foreach(e IN LISTS maradt)
    set(level TRUE)
    foreach(cel IN LISTS fugg_${e})
      if(cel IN_LIST maradt)
        set(level FALSE)
      endif()
    endforeach()
    if(level)
      list(REMOVE_ITEM maradt "${e}")
      set(valtozott TRUE)
    endif()
  endforeach()
endwhile()

list(LENGTH egysegek db)
if(maradt)
  set(leiras "")
  foreach(e IN LISTS maradt)
    set(celok "")
    foreach(cel IN LISTS fugg_${e})
      if(cel IN_LIST maradt)
        list(APPEND celok "${cel}")
      endif()
    endforeach()
    string(APPEND leiras "\n  ${e} -> ${celok}")
  endforeach()
  message(FATAL_ERROR
    "source units in a circle, or depending on one that is:${leiras}")
endif()
message(STATUS "${db} source units, no circle")
