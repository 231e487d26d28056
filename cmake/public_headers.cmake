# SPDX-License-Identifier: MIT
# Each library of src/ exports its own folder and nothing else, so an include that reaches
# a layer the library does not link fails to build. The include path gets a folder of the
# build tree holding one link, <folder> -> src/<folder>: "console/console.h" resolves for
# the console and whoever links it, "display/display.h" only for what links the display.
function(polity_public_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
