# SPDX-License-Identifier: MIT
# Run by CPack on the staged tree before it is packed: lays the tree out as Debian's
# games packages are (the program in /usr/games; manual page, changelog and README
# compressed with gzip -9n, so the package does not depend on when it was built).
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(CPACK_POLITY_ICON_MISSING)
  message(FATAL_ERROR "polity: the package needs the icon, and ${CPACK_POLITY_ICON_MISSING}")
endif()
if(NOT EXISTS ${root}/share/icons/hicolor/scalable/apps/polity.svg)
  message(FATAL_ERROR "polity: the package needs the icon: make package draws it")
endif()
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/polity ${root}/games/polity)
file(GLOB left ${root}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${root}/bin)
endif()

# As Debian's dh_strip leaves a program, the compiler's notes go; CPack then moves the
# debugging information into the -dbgsym package and strips the program.
execute_process(COMMAND ${CPACK_POLITY_OBJCOPY} --remove-section=.comment --remove-section=.note ${root}/games/polity
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "polity: objcopy failed")
endif()

# As dh_compress: the manual page, the changelog, and any other document over 4 kB.
set(compressed share/man/man6/polity.6 share/doc/polity/changelog)
file(SIZE ${root}/share/doc/polity/README.md readme_size)
if(readme_size GREATER 4096)
  list(APPEND compressed share/doc/polity/README.md)
endif()
foreach(file IN LISTS compressed)
  execute_process(COMMAND gzip -9nf ${root}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "polity: gzip ${file} failed")
  endif()
endforeach()

# Folders 0755 whatever the builder's umask: CPack makes them on the way, with the umask's
# modes. The files have theirs from install().
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${entry} AND NOT IS_SYMLINK ${entry})
    file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
