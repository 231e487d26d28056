# SPDX-License-Identifier: MIT
# The page, stamped as the web build stamps it, shows "polity VERSION" in its footer.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/stamp_version.cmake)
file(READ ${OUT} page)
if(NOT page MATCHES "<footer[^>]*>polity ([^<]*)</footer>")
  message(FATAL_ERROR "the page has no footer with the version")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL EXPECT)
  message(FATAL_ERROR "the footer shows '${CMAKE_MATCH_1}', not '${EXPECT}'")
endif()
