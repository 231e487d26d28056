# SPDX-License-Identifier: MIT
# The hardening Debian builds its packages with, for the optimised builds (Release,
# RelWithDebInfo, and None, the build type dh gives with dpkg-buildflags' own -O2 -g and
# -ffile-prefix-map; nothing here names a path, so that mapping still holds): stack protector, fortified C library calls, control-flow protection,
# a read-only global offset table bound at start, and a position-independent program.
# Sanitizer and fuzzing builds leave it out: their run-times replace the same functions
# the fortified calls check.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

function(polity_harden)
  set(optimised "$<CONFIG:Release,RelWithDebInfo,None>")
  set(compile_flags -fstack-protector-strong -Wformat -Werror=format-security)

  # Level 3 where the compiler and C library give it; the C library's own headers say
  # whether they took the level asked for.
  set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles([=[
#include <cstring>
#if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL != 3
#error no level 3
#endif
int main() { return 0; }]=] POLITY_FORTIFY_3)
  unset(CMAKE_REQUIRED_FLAGS)
  if(POLITY_FORTIFY_3)
    list(APPEND compile_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3)
  else()
    list(APPEND compile_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  endif()

  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
    check_cxx_compiler_flag(-fcf-protection POLITY_HAS_CF_PROTECTION)
    if(POLITY_HAS_CF_PROTECTION)
      list(APPEND compile_flags -fcf-protection)
    endif()
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    check_cxx_compiler_flag(-mbranch-protection=standard POLITY_HAS_BRANCH_PROTECTION)
    if(POLITY_HAS_BRANCH_PROTECTION)
      list(APPEND compile_flags -mbranch-protection=standard)
    endif()
  endif()
  check_cxx_compiler_flag(-fstack-clash-protection POLITY_HAS_STACK_CLASH_PROTECTION)
  if(POLITY_HAS_STACK_CLASH_PROTECTION)
    list(APPEND compile_flags -fstack-clash-protection)
  endif()
  foreach(flag IN LISTS compile_flags)
    add_compile_options("$<${optimised}:${flag}>")
  endforeach()

  check_linker_flag(CXX "LINKER:-z,relro,-z,now" POLITY_HAS_RELRO_NOW)
  if(POLITY_HAS_RELRO_NOW)
    add_link_options("$<${optimised}:LINKER:-z,relro,-z,now>")
  endif()

  # A position-independent program: -fPIE for every object (the static libraries end up
  # in programs only; -fPIC would make their functions interposable and slower), -pie
  # where programs are linked.
  check_pie_supported(OUTPUT_VARIABLE pie_message LANGUAGES C CXX)
  if(CMAKE_C_LINK_PIE_SUPPORTED AND CMAKE_CXX_LINK_PIE_SUPPORTED)
    add_compile_options(-fPIE)
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")
  else()
    message(WARNING "polity: programs are linked as the toolchain does by default: ${pie_message}")
  endif()
endfunction()
