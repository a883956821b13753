# Faults and hostile input, end to end: failing reads and writes, a broken
# pipe, a FIFO, huge lines and binary garbage.

# Preloaded into the program to make reading the sales file fail part way.
add_library(napi_jelentes_hibas_olvasas MODULE HibasOlvasas.cpp)

napi_jelentes_teszt(hibak_teszt Hibak_test.cpp CsovesFuttatas.cpp)
target_compile_definitions(hibak_teszt PRIVATE
  NAPI_JELENTES_HIBAS_OLVASAS="$<TARGET_FILE:napi_jelentes_hibas_olvasas>")
add_dependencies(hibak_teszt napi_jelentes_hibas_olvasas)

# The program at the edges of its resources: memory, the typed name, a file
# cut short while it is read, output that would block, a terminal.
napi_jelentes_teszt(hatarok_teszt Hatarok_test.cpp CsovesFuttatas.cpp)
target_compile_definitions(hatarok_teszt PRIVATE
  NAPI_JELENTES_HIBAS_OLVASAS="$<TARGET_FILE:napi_jelentes_hibas_olvasas>")
add_dependencies(hatarok_teszt napi_jelentes_hibas_olvasas)
