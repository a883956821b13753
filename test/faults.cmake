# Faults, end to end: failing reads and writes, a broken pipe, a FIFO, huge
# lines; and the program at the edges of its resources: memory, a file cut
# short while it is read, output that would block, a terminal.
#
# All of them need POSIX facilities: a library preloaded into the program to
# make reading fail part way, limits set in the child that runs it, pipes,
# FIFOs and pseudo-terminals. They are not built for Windows, where they
# could only skip; the typed name at its limits and the hostile bytes,
# which need none of it, are among the end-to-end tests of e2e.cmake.
if(WIN32)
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

# The program under the limits of control groups that the tests make: a CPU
# quota, a memory limit.
napi_jelentes_teszt(napi_jelentes_kontener Kontener_test.cpp)
target_compile_definitions(napi_jelentes_kontener PRIVATE
  NAPI_JELENTES_HIBAS_OLVASAS="$<TARGET_FILE:napi_jelentes_hibas_olvasas>")
add_dependencies(napi_jelentes_kontener napi_jelentes_hibas_olvasas)
