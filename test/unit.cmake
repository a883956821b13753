# Unit tests of the reader, the quantity reader, the number format, the
# enumerator, the output kept in memory and a customer's report line; the
# block reader of a line against the scalar one.
napi_jelentes_teszt(napi_jelentes_egyseg
  Szovegfajl_test.cpp
  Mennyiseg_test.cpp
  Szamiras_test.cpp
  Infile_test.cpp
  Felsorolo_test.cpp
  Kimenet_test.cpp
  Jelentes_test.cpp
  SorOlvasas_test.cpp
  Vezerlocsoport_test.cpp)

# The text-mode reader on a file that is cut short or grows while it is read.
napi_jelentes_teszt(napi_jelentes_megrovidules Megrovidules_test.cpp)

# The Windows platform layer's own calls: reading at an offset from several
# threads, the CPU count, files, pipes and names.
if(WIN32)
  napi_jelentes_teszt(napi_jelentes_rendszer Rendszer_windows_test.cpp)
endif()

# The report made in pieces on several threads against the one reading, and
# the same when memory runs out on a worker or on the writer, made to run
# out in this process, so that it runs under the sanitizers too.
# FoglalasiProba.cpp replaces operator new and the growth of the program's
# buffers in this one program, so that allocations can be refused.
napi_jelentes_teszt(napi_jelentes_darabolas Darabolas_test.cpp
  DarabosMemoria_test.cpp FoglalasiProba.cpp)

# No two source units depend on each other, directly or through others.
add_test(NAME Szerkezet.NincsKorAForrasokKozott
  COMMAND ${CMAKE_COMMAND} -DFORRASOK=${PROJECT_SOURCE_DIR}/src
  -P ${CMAKE_CURRENT_SOURCE_DIR}/NincsKor.cmake)
