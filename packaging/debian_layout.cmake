# SPDX-License-Identifier: MIT
# Run by CPack on the staged tree before it is packed: lays the tree out as Debian's
# games packages are (the program in /usr/games; manual page and changelog compressed
# with gzip -9n, so the package does not depend on when it was built).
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

# As Debian's dh_strip leaves a program: CPack has stripped it; the compiler's notes go too.
execute_process(COMMAND ${CPACK_POLITY_STRIP} --remove-section=.comment --remove-section=.note ${root}/games/polity
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "polity: strip failed")
endif()

foreach(file share/man/man6/polity.6 share/doc/polity/changelog)
  execute_process(COMMAND gzip -9nf ${root}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "polity: gzip ${file} failed")
  endif()
endforeach()
