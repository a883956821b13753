# How the quantity reader rounds a long or extreme number: std::from_chars
# for float where the standard library has it, fast_float (header-only,
# Debian package libfast-float-dev) where it does not, as in libc++ before
# version 20. Either rounds correctly; the C library's strtof is no
# substitute, as some of them round wrongly.
include(CheckCXXSourceCompiles)

option(NAPI_JELENTES_FAST_FLOAT
  "Read quantities with fast_float even where std::from_chars reads floats" OFF)

if(NOT NAPI_JELENTES_FAST_FLOAT)
  set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_FLAGS}")
  check_cxx_source_compiles([=[
    #include <charconv>
    int main() {
      const char s[] = "1.5";
      float f = 0;
      return static_cast<int>(std::from_chars(s, s + 3, f).ec);
    }]=] NAPI_JELENTES_FROM_CHARS_FLOAT)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT NAPI_JELENTES_FROM_CHARS_FLOAT)
    set(NAPI_JELENTES_FAST_FLOAT ON)
  endif()
endif()

if(NAPI_JELENTES_FAST_FLOAT)
  find_package(FastFloat QUIET)
  if(TARGET FastFloat::fast_float)
    target_link_libraries(napi_jelentes_core PRIVATE FastFloat::fast_float)
  else()
    find_path(NAPI_JELENTES_FAST_FLOAT_INCLUDE fast_float/fast_float.h)
    if(NOT NAPI_JELENTES_FAST_FLOAT_INCLUDE)
      message(FATAL_ERROR "std::from_chars cannot read a float here and "
        "fast_float was not found: install libfast-float-dev")
    endif()
    target_include_directories(napi_jelentes_core SYSTEM PRIVATE
      ${NAPI_JELENTES_FAST_FLOAT_INCLUDE})
  endif()
  target_compile_definitions(napi_jelentes_core PRIVATE
    NAPI_JELENTES_FAST_FLOAT=1)
  message(STATUS "Quantities are read with fast_float")
else()
  message(STATUS "Quantities are read with std::from_chars")
endif()
