# End-to-end tests: the built program run with sales files typed at its
# prompt.
napi_jelentes_teszt(napi_jelentes_jelentes Program_test.cpp)

# The README's Quick start output, compared with the program's on the
# shipped sample.
string(REPLACE ";" "|" napi_jelentes_emulator
  "${CMAKE_CROSSCOMPILING_EMULATOR}")
add_test(NAME Readme.GyorsInditasKimenete
  COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md
    -DPROGRAM=$<TARGET_FILE:napi_jelentes> -DFORRAS=${PROJECT_SOURCE_DIR}
    -DEMULATOR=${napi_jelentes_emulator} -DCRLF=${WIN32}
    -DMUNKA=${CMAKE_CURRENT_BINARY_DIR}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/ReadmePelda.cmake)
