# The README's Quick start shows what the program prints on the shipped
# sample; this script runs the program on that sample and compares its
# standard output with the README's text byte for byte, so that the README
# cannot go stale. Run as
#   cmake -DREADME=... -DPROGRAM=... -DFORRAS=... [-DEMULATOR=a|b|c]
#         [-DCRLF=ON] -DMUNKA=... -P ReadmePelda.cmake
# CRLF: the program ends its lines with CR LF (Windows).
foreach(v README PROGRAM FORRAS MUNKA)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} is not given")
  endif()
endforeach()

# file(READ) drops the CR of a CR LF: a README line ended so would pass
# unseen, so any CR in it is a fault of its own.
file(READ "${README}" bajtok HEX)
if(bajtok MATCHES "^(..)*0d")
  message(FATAL_ERROR "${README} holds a CR: its lines end with LF alone")
endif()
file(READ "${README}" szoveg)
# The Quick start's command that feeds the sample to the program built
# alone, then the first block of indented lines after a blank line: its
# output.
set(parancs "echo minta/eladasok.txt | build/napi_jelentes\n")
string(FIND "${szoveg}" "\n## Quick start\n" eleje)
if(eleje LESS 0)
  message(FATAL_ERROR "${README} has no '## Quick start' section")
endif()
string(SUBSTRING "${szoveg}" ${eleje} -1 szoveg)
# Up to the next section.
string(SUBSTRING "${szoveg}" 1 -1 utana)
string(FIND "${utana}" "\n## " vege)
if(vege GREATER_EQUAL 0)
  string(SUBSTRING "${utana}" 0 ${vege} szoveg)
endif()
string(FIND "${szoveg}" "${parancs}" hol)
if(hol LESS 0)
  message(FATAL_ERROR "the Quick start lacks the command '${parancs}'")
endif()
string(LENGTH "${parancs}" hossz)
math(EXPR hol "${hol} + ${hossz}")
string(SUBSTRING "${szoveg}" ${hol} -1 szoveg)
if(NOT szoveg MATCHES "\n\n((    [^\n]*\n)+)")
  message(FATAL_ERROR "no indented output block after '${parancs}'")
endif()
string(REGEX REPLACE "(^|\n)    " "\\1" elvart "${CMAKE_MATCH_1}")
if(CRLF)
  string(REPLACE "\n" "\r\n" elvart "${elvart}")
endif()

# What the program's output depends on besides the file, cleared.
unset(ENV{PRINTF_EXPONENT_DIGITS})
set(ENV{LC_ALL} C)
file(WRITE "${MUNKA}/readme_nev.txt" "minta/eladasok.txt\n")
string(REPLACE "|" ";" emulator "${EMULATOR}")
# Into files: an output variable would lose the CR of every CR LF.
execute_process(COMMAND ${emulator} "${PROGRAM}"
  INPUT_FILE "${MUNKA}/readme_nev.txt"
  WORKING_DIRECTORY "${FORRAS}"
  OUTPUT_FILE "${MUNKA}/readme_kimenet.txt"
  ERROR_FILE "${MUNKA}/readme_hiba.txt"
  RESULT_VARIABLE allapot)
file(READ "${MUNKA}/readme_hiba.txt" hiba)
if(NOT allapot STREQUAL "0" OR NOT hiba STREQUAL "")
  message(FATAL_ERROR "the program on minta/eladasok.txt: status ${allapot}, "
    "standard error '${hiba}'")
endif()
file(WRITE "${MUNKA}/readme_elvart.txt" "${elvart}")
file(READ "${MUNKA}/readme_elvart.txt" elvart_bajtok HEX)
file(READ "${MUNKA}/readme_kimenet.txt" kimenet_bajtok HEX)
if(NOT kimenet_bajtok STREQUAL elvart_bajtok)
  file(READ "${MUNKA}/readme_kimenet.txt" kimenet)
  message(FATAL_ERROR "the README's example output (${MUNKA}/readme_elvart.txt):"
    "\n${elvart}\ndiffers from the program's (${MUNKA}/readme_kimenet.txt):"
    "\n${kimenet}")
endif()
message(STATUS "the README's example output is the program's")
