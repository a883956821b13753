# Faults and hostile input, end to end: failing reads and writes, a broken
# pipe, a FIFO, huge lines and binary garbage; and the program at the edges
# of its resources: memory, the typed name, a file cut short while it is
# read, output that would block, a terminal.
#
# Most of these need POSIX facilities: a library preloaded into the program
# to make reading fail part way, and a runner that starts it with fork on
# pipes. On Windows neither is built; the tests that need them report
# themselves skipped there, and the rest run with the ordinary runner.
if(WIN32)
  napi_jelentes_teszt(hibak_teszt Hibahelyzetek_test.cpp OlvasoSzalak_test.cpp)
  napi_jelentes_teszt(hatarok_teszt Hatarok_test.cpp)
  return()
endif()

# Preloaded into the program to make reading the sales file fail part way,
# or closing its output; it also counts the threads that read the file.
add_library(napi_jelentes_hibas_olvasas MODULE HibasOlvasas.cpp)

napi_jelentes_teszt(hibak_teszt Hibahelyzetek_test.cpp OlvasoSzalak_test.cpp)
target_compile_definitions(hibak_teszt PRIVATE
  NAPI_JELENTES_HIBAS_OLVASAS="$<TARGET_FILE:napi_jelentes_hibas_olvasas>")
add_dependencies(hibak_teszt napi_jelentes_hibas_olvasas)

napi_jelentes_teszt(hatarok_teszt Hatarok_test.cpp)
target_compile_definitions(hatarok_teszt PRIVATE
  NAPI_JELENTES_HIBAS_OLVASAS="$<TARGET_FILE:napi_jelentes_hibas_olvasas>")
add_dependencies(hatarok_teszt napi_jelentes_hibas_olvasas)

# The report made in pieces on several threads under a growing file, a small
# stack, scarce memory and a long line behind the end of the data.
napi_jelentes_teszt(napi_jelentes_darabos_hibak DarabosHibak_test.cpp)
target_compile_definitions(napi_jelentes_darabos_hibak PRIVATE
  NAPI_JELENTES_HIBAS_OLVASAS="$<TARGET_FILE:napi_jelentes_hibas_olvasas>")
add_dependencies(napi_jelentes_darabos_hibak napi_jelentes_hibas_olvasas)
