# The Windows build's package: `cpack -G ZIP` makes a zip holding
# napi_jelentes.exe, a README for Windows users, the sample sales file and
# the licence, in one folder. The texts get CR LF line ends, which every
# Windows editor shows right (the program reads either).
function(napi_jelentes_crlf forras cel)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${forras})
  file(READ ${forras} szoveg)
  string(REPLACE "\n" "\r\n" szoveg "${szoveg}")
  file(WRITE ${cel} "${szoveg}")
  install(FILES ${cel} DESTINATION .)
endfunction()

install(TARGETS napi_jelentes RUNTIME DESTINATION .)
napi_jelentes_crlf(${PROJECT_SOURCE_DIR}/windows/README.txt
  ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
# The sample sales file, for the README's examples.
napi_jelentes_crlf(${PROJECT_SOURCE_DIR}/minta/eladasok.txt
  ${CMAKE_CURRENT_BINARY_DIR}/eladasok.txt)
# The licence beside it, where the project has one.
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  napi_jelentes_crlf(${PROJECT_SOURCE_DIR}/LICENSE
    ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME napi_jelentes)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME napi_jelentes-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
