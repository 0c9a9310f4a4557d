# Test targets.
#
# scrivo_pure_test(NAME src...): a GoogleTest program over platform-free code. The native build
#   runs it with sanitizers; the Windows build runs it under Wine.
# scrivo_wine_test(NAME src... [LIBS lib...]): a GoogleTest program that needs Win32; Windows
#   build only, run under Wine in a prefix of its own. It links the Win32 parts of setup.exe and
#   the test harness.
#
# Both link the trace recorder in place of the trace channel, so a test reads the trace lines
# that the code under test wrote.

function(scrivo_pure_test name)
  add_executable(${name} ${ARGN} $<TARGET_OBJECTS:setup_pure>
                         ${CMAKE_SOURCE_DIR}/tests/support/TraceRecorder.cpp
                         ${CMAKE_SOURCE_DIR}/tests/support/TestDistribution.cpp)
  target_compile_options(${name} PRIVATE ${SCRIVO_WARNINGS} ${SCRIVO_SANITIZERS})
  target_link_options(${name} PRIVATE ${SCRIVO_SANITIZERS})
  target_link_libraries(${name} PRIVATE gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

function(scrivo_wine_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} $<TARGET_OBJECTS:setup_pure>
                         $<TARGET_OBJECTS:setup_win>
                         ${CMAKE_SOURCE_DIR}/tests/support/TraceRecorder.cpp
                         ${CMAKE_SOURCE_DIR}/tests/support/TestDistribution.cpp)
  target_compile_options(${name} PRIVATE ${SCRIVO_WARNINGS})
  target_link_libraries(${name} PRIVATE test_harness gtest_main ${ARG_LIBS} ${SETUP_SYSTEM_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SCRIVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
