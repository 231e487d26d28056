# SPDX-License-Identifier: MIT
# One library against its drawn arrows: its direct links of ours, public and private
# alike, are exactly those drawn, and it reads no header of src/ but through what it
# links. A private link is invisible to the probes, which see only what a library
# exports, yet it lets the library's own sources include across a layer.
# cmake -DLIBRARY=NAME -DDRAWN=A|B -DPRESENT=1|0 -DLINKED=A|B|... -DINCLUDES=DIR|... -DSOURCE_DIR=DIR -P check_links.cmake
if(PRESENT STREQUAL "0")
  message(STATUS "${LIBRARY} is not built here: its dependencies are missing")
  return()
endif()
string(REPLACE "|" ";" drawn "${DRAWN}")
string(REPLACE "|" ";" linked "${LINKED}")
string(REPLACE "|" ";" includes "${INCLUDES}")
set(ours)
foreach(name IN LISTS linked)
  if(name MATCHES "^polity_")
    list(APPEND ours ${name})
  endif()
endforeach()
list(SORT ours)
list(REMOVE_DUPLICATES ours)
list(SORT drawn)
if(NOT "${ours}" STREQUAL "${drawn}")
  message(FATAL_ERROR "${LIBRARY} links [${ours}]; the arrows drawn for it are [${drawn}]")
endif()
set(sources ${SOURCE_DIR}/src)
foreach(folder IN LISTS includes)
  cmake_path(IS_PREFIX sources "${folder}" NORMALIZE inside)
  if(inside)
    message(FATAL_ERROR "${LIBRARY} reads headers from ${folder}, not only from what it links")
  endif()
endforeach()
message(STATUS "${LIBRARY}: links [${ours}] as drawn")
