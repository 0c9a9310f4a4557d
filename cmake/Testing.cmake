# Test targets.
#
# scrivo_pure_test(NAME src... [LIBS lib...]): a GoogleTest program over platform-free code. The
#   native build runs it with sanitizers; the Windows build runs it under Wine. It links the
#   library of its folder (<folder>_pure, cmake/Floors.cmake) and those LIBS names.
# scrivo_wine_test(NAME src... [LIBS lib...]): a GoogleTest program that needs Win32; Windows
#   build only, run under Wine in a prefix of its own. It links the library of its folder
#   (<folder>_win, or <folder>_pure for a folder without Win32 calls), those LIBS names and the
#   test harness.
#
# A test program may link any floor. Both link the trace recorder in place of the trace channel,
# so a test reads the trace lines that the code under test wrote, and the tests' distribution
# (the floors they stand on: SCRIVO_TEST_SUPPORT_LIBS); a Win32 test also links the Windows
# machine of its own process (tests/support/ThisMachine.h: ui_win).

# The floor library `kind` (pure or win) of the folder being configured, in `result`; empty for a
# folder that is no floor's.
function(scrivo_folder_library result kind)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(library)
  if(TARGET ${folder}_${kind})
    get_target_property(floor ${folder}_${kind} SCRIVO_FLOOR)
    if(floor MATCHES "^[0-9]+$")
      set(library ${folder}_${kind})
    endif()
  endif()
  set(${result} ${library} PARENT_SCOPE)
endfunction()

set(SCRIVO_TEST_SUPPORT_LIBS catalog_pure common_pure)

function(scrivo_pure_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS}
                         ${CMAKE_SOURCE_DIR}/tests/support/TraceRecorder.cpp
                         ${CMAKE_SOURCE_DIR}/tests/support/TestDistribution.cpp)
  scrivo_folder_library(folder_library pure)
  target_compile_options(${name} PRIVATE ${SCRIVO_WARNINGS} ${SCRIVO_SANITIZERS})
  target_link_options(${name} PRIVATE ${SCRIVO_SANITIZERS})
  target_link_libraries(${name} PRIVATE ${folder_library} ${ARG_LIBS} ${SCRIVO_TEST_SUPPORT_LIBS}
                                        gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

function(scrivo_wine_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS}
                         ${CMAKE_SOURCE_DIR}/tests/support/TraceRecorder.cpp
                         ${CMAKE_SOURCE_DIR}/tests/support/TestDistribution.cpp)
  scrivo_folder_library(folder_library win)
  if(NOT folder_library)
    scrivo_folder_library(folder_library pure)
  endif()
  target_compile_options(${name} PRIVATE ${SCRIVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${folder_library} test_harness gtest_main ${ARG_LIBS}
                                        ${SCRIVO_TEST_SUPPORT_LIBS} ui_win)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SCRIVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
