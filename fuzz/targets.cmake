# SPDX-License-Identifier: MIT
# libFuzzer targets (clang only), built when scripts/fuzz configures the tree with POLITY_FUZZ.
set(polity_fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
if(NOT POLITY_TERMINAL_MODEL)
  message(FATAL_ERROR "the fuzz targets need libvterm (Debian libvterm-dev)")
endif()

# The shared models and checks are left out of the coverage that guides the fuzzer.
target_compile_options(polity_test_support PRIVATE -fsanitize-coverage-ignorelist=${polity_fuzz_dir}/uninstrumented.txt)

function(polity_fuzz_target name)
  list(TRANSFORM ARGN PREPEND ${polity_fuzz_dir}/)
  add_executable(fuzz_${name} ${ARGN})
  target_include_directories(fuzz_${name} PRIVATE ${polity_fuzz_dir})
  target_link_libraries(fuzz_${name} PRIVATE polity_test_support)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize-coverage-ignorelist=${polity_fuzz_dir}/uninstrumented.txt)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()

polity_fuzz_target(key_line key_line.cpp key_stream.cpp)
target_link_libraries(fuzz_key_line PRIVATE polity_terminal polity_console)

polity_fuzz_target(screen_ops screen_ops.cpp)
target_link_libraries(fuzz_screen_ops PRIVATE polity_host_memory polity_console)

polity_fuzz_target(number_roundtrip number_roundtrip.cpp)
target_link_libraries(fuzz_number_roundtrip PRIVATE polity_console)

polity_fuzz_target(render_vterm render_vterm.cpp)
target_link_libraries(fuzz_render_vterm PRIVATE polity_terminal polity_display)
