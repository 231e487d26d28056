# SPDX-License-Identifier: MIT
# Every source file under one folder held to a rule the compiler cannot see: no line of
# any of them matches PATTERN (a CMake regular expression). Each match is named with its
# file and line.
# cmake -DFOLDER=DIR -DPATTERN=REGEX -DWHY=TEXT -P check_sources.cmake
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  "${FOLDER}/*.h" "${FOLDER}/*.hpp" "${FOLDER}/*.cpp" "${FOLDER}/*.cc" "${FOLDER}/*.inc")
list(SORT sources)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines ENCODING UTF-8)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${PATTERN}")
      file(RELATIVE_PATH shown "${FOLDER}" "${source}")
      string(APPEND found "\n  ${shown}:${number}: ${line}")
    endif()
  endforeach()
endforeach()
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources under ${FOLDER}")
endif()
if(NOT found STREQUAL "")
  message(FATAL_ERROR "${WHY}:${found}")
endif()
message(STATUS "${count} sources under ${FOLDER}: none ${WHY}")
