# Plain references for the quantity reader and the number writer, kept in a
# library of their own so that other checks can compare with them too.
add_library(napi_jelentes_referencia STATIC Referencia.cpp)
target_include_directories(napi_jelentes_referencia
  PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# The fast reader and writer against the references on generated inputs.
napi_jelentes_teszt(napi_jelentes_keresztellenorzes
  Keresztellenorzes_test.cpp)
target_link_libraries(napi_jelentes_keresztellenorzes
  PRIVATE napi_jelentes_referencia)

# Opt-in, neither built by default nor run by CTest: SzamIr against the
# reference on all 2^32 float bit patterns, on two threads, for many minutes:
#   cmake --build build --target teljes_ellenorzes
find_package(Threads REQUIRED)
add_executable(napi_jelentes_teljes EXCLUDE_FROM_ALL teljes/SzamirasTeljes.cpp)
target_link_libraries(napi_jelentes_teljes PRIVATE napi_jelentes_core
  napi_jelentes_referencia Threads::Threads)
add_custom_target(teljes_ellenorzes
  COMMAND napi_jelentes_teljes
  USES_TERMINAL
  COMMENT "SzamIr against the reference on every float bit pattern")

# Opt-in too: SzamIr's straight path against its general path,
# SzamIrAltalanos, on every float of the straight path's range (2^-14 to
# 2^20, 285 million bit patterns) at two and three exponent digits, on two
# threads, in a minute or two; CTest runs a sample of it:
#   cmake --build build --target egyenes_ellenorzes
add_custom_target(egyenes_ellenorzes
  COMMAND napi_jelentes_teljes --egyenes
  USES_TERMINAL
  COMMENT "SzamIr's straight path against its general path on its whole range")
