# SPDX-License-Identifier: MIT
# The metainfo's releases from a changelog of two entries (newest first, dates as ISO
# 8601, items joined and escaped), the cache variables escaped too; a changelog it
# cannot read stops the build.
# cmake -DFIXTURES=... -DSCRATCH=... -P check_metainfo.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/metainfo.cmake)
set(dir ${FIXTURES}/metainfo)
file(MAKE_DIRECTORY ${SCRATCH})
set(POLITY_APPSTREAM_ID org.example.fixture)
set(POLITY_MAINTAINER_NAME "Smith & Jones")
polity_write_metainfo(${dir}/changelog.txt ${dir}/template.txt ${SCRATCH}/out.xml)
file(READ ${SCRATCH}/out.xml actual)
file(READ ${dir}/expected.txt expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "metainfo from the fixture changelog differs:\n${actual}\nexpected:\n${expected}")
endif()

# Each broken changelog must stop a configure: run in a child so its error is caught.
foreach(case "no_trailer:has no trailer line" "bad_date:a trailer line without an RFC 5322 date")
  string(REGEX MATCH "^([a-z_]+):(.*)$" _ "${case}")
  set(broken ${CMAKE_MATCH_1})
  set(reason ${CMAKE_MATCH_2})
  execute_process(COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${dir}/${broken}.txt -DIN=${dir}/template.txt
                          -DOUT=${SCRATCH}/${broken}.xml -P ${CMAKE_CURRENT_LIST_DIR}/../../packaging/metainfo.cmake
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE error)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  if(NOT failed OR NOT error MATCHES "${reason}")
    message(FATAL_ERROR "the changelog ${broken} was not refused for '${reason}': ${error}")
  endif()
endforeach()
message(STATUS "metainfo releases: ok")
