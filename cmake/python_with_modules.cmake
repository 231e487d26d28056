# SPDX-License-Identifier: MIT
# polity_python_with_modules(VAR DOC IMPORT): sets the cache variable VAR to the first
# python3 that can run `import IMPORT` (the one on the path, then Debian's own, which
# has Debian's modules when another python3 comes first on the path). Left empty when
# none can.
function(polity_python_with_modules var doc import)
  set(${var} "" CACHE FILEPATH "${doc}")
  if(${var})
    return()
  endif()
  find_program(POLITY_PYTHON3 python3)  # src/big5's, already found
  foreach(candidate ${POLITY_PYTHON3} /usr/bin/python3)
    execute_process(COMMAND ${candidate} -c "import ${import}" RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
    if(missing EQUAL 0)
      set(${var} ${candidate} CACHE FILEPATH "${doc}" FORCE)
      return()
    endif()
  endforeach()
endfunction()
