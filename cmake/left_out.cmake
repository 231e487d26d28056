# SPDX-License-Identifier: MIT
# polity_left_out(TEXT...): one line saying what this machine lacks and so what the build
# leaves out. Configure's own output is for the engineer; the lines are also kept in
# left-out.txt in the build folder, which make prints after a quiet configure.
function(polity_left_out)
  string(JOIN "" text ${ARGN})
  message(STATUS "polity: ${text}")
  set_property(GLOBAL APPEND PROPERTY POLITY_LEFT_OUT "polity: ${text}")
endfunction()

# Called once, at the end of the top-level list.
function(polity_write_left_out)
  get_property(lines GLOBAL PROPERTY POLITY_LEFT_OUT)
  list(JOIN lines "\n" text)
  if(text)
    string(APPEND text "\n")
  endif()
  file(WRITE "${CMAKE_BINARY_DIR}/left-out.txt" "${text}")
endfunction()
