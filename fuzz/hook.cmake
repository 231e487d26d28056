# Included right after project(polity) by scripts/fuzz (CMAKE_PROJECT_polity_INCLUDE):
# adds the fuzz targets once the rest of the tree has been configured.
set(polity_fuzz_targets ${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${polity_fuzz_targets})
