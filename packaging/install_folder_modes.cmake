# SPDX-License-Identifier: MIT
# Run by cmake --install, twice. POLITY_INSTALL_STEP `before`: note which of the folders
# on the way to POLITY_DESTINATIONS are there already. `after`: every folder holding an
# installed file, up to the first that was there before, gets 0755.
cmake_policy(VERSION 3.25)
function(polity_installed_path path out)
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_INSTALL_PREFIX}/${path}")
  endif()
  set(${out} "$ENV{DESTDIR}${path}" PARENT_SCOPE)
endfunction()

if(POLITY_INSTALL_STEP STREQUAL "before")
  set(POLITY_FOLDERS_THERE "")
  foreach(destination IN LISTS POLITY_DESTINATIONS)
    polity_installed_path("${destination}" folder)
    while(NOT folder STREQUAL "" AND NOT folder STREQUAL "/")
      if(EXISTS "${folder}")
        list(APPEND POLITY_FOLDERS_THERE "${folder}")
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES POLITY_FOLDERS_THERE)
else()
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    polity_installed_path("${file}" folder)
    get_filename_component(folder "${folder}" DIRECTORY)
    while(NOT folder STREQUAL "" AND NOT folder STREQUAL "/" AND NOT folder IN_LIST POLITY_FOLDERS_THERE)
      if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
        file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
             WORLD_READ WORLD_EXECUTE)
      endif()
      list(APPEND POLITY_FOLDERS_THERE "${folder}")  # each folder once
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
endif()
