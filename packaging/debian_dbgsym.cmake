# SPDX-License-Identifier: MIT
# Run by CPack after it has written the packages: CPack's debug-symbols package is
# rewritten as Debian's own tools would make it. CPack names every file in its md5sums
# by the absolute path of its staging folder, and leaves the folders and the .debug
# file with the modes the builder's umask gave them; Debian's -dbgsym packages also
# carry usr/share/doc/PACKAGE-dbgsym as a link to the package's own documents. The
# package keeps CPack's name, PACKAGE-dbgsym_VERSION_ARCH.ddeb.
find_program(dpkg_deb dpkg-deb REQUIRED)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "^(.*/)?([^/]+)-dbgsym_([^/]+)\\.ddeb$")
    continue()
  endif()
  set(main_name ${CMAKE_MATCH_2})
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/polity-dbgsym-rebuilt)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${dpkg_deb} --raw-extract ${package} ${tree} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "polity: dpkg-deb could not unpack ${package}")
  endif()

  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${main_name} ${tree}/usr/share/doc/${main_name}-dbgsym SYMBOLIC)

  # Modes as Debian's packages have them, whatever the umask.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
  list(SORT entries)
  set(md5sums "")
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${tree}/${entry})
      continue()
    elseif(IS_DIRECTORY ${tree}/${entry})
      file(CHMOD ${tree}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
           WORLD_READ WORLD_EXECUTE)
    else()
      file(CHMOD ${tree}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      if(NOT entry MATCHES "^DEBIAN/")
        file(MD5 ${tree}/${entry} sum)
        string(APPEND md5sums "${sum}  ${entry}\n")
      endif()
    endif()
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")
  file(CHMOD ${tree}/DEBIAN/md5sums PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

  # Folders first, each file's owner root, xz as CPack's own package.
  execute_process(COMMAND ${dpkg_deb} --root-owner-group -Zxz --build ${tree} ${package}.new
                  RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "polity: dpkg-deb could not rebuild ${package}")
  endif()
  file(RENAME ${package}.new ${package})
  file(REMOVE_RECURSE ${tree})
endforeach()
