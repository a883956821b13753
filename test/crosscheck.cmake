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
