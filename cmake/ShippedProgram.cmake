# scrivo_shipped_program(TARGET [SIZE_GOAL_KIB kib] [ALSO_IMPORTS dll...] [REPORT_ONLY]): a
# program that goes on the medium. Its link writes a map (build/win/maps/<target>.map), and each
# build prints its size line: the size without resources against its goal, the DLLs it imports
# (the system's basic ones, and the further system DLLs named), and whether the threads library
# or the C++ exception runtime got linked in. The test program_size_<target> fails when any of
# those is off; for a REPORT_ONLY program (the trace viewer, a support tool built on the standard
# library's strings and containers), the test program_imports_<target> fails only when it
# imports a DLL beyond the system's.

set(SCRIVO_MAP_DIR ${CMAKE_BINARY_DIR}/maps)
file(MAKE_DIRECTORY ${SCRIVO_MAP_DIR})

function(scrivo_shipped_program target)
  cmake_parse_arguments(ARG "REPORT_ONLY" "SIZE_GOAL_KIB" "ALSO_IMPORTS" ${ARGN})
  set(map ${SCRIVO_MAP_DIR}/${target}.map)
  target_link_options(${target} PRIVATE -Wl,-Map=${map})
  set(report python3 ${CMAKE_SOURCE_DIR}/tools/size/program_size.py $<TARGET_FILE:${target}> ${map})
  if(ARG_SIZE_GOAL_KIB)
    list(APPEND report --goal ${ARG_SIZE_GOAL_KIB})
  endif()
  foreach(dll ${ARG_ALSO_IMPORTS})
    list(APPEND report --also-imports ${dll})
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${report} VERBATIM)
  if(ARG_REPORT_ONLY)
    add_test(NAME program_imports_${target} COMMAND ${report} --check-imports)
  else()
    add_test(NAME program_size_${target} COMMAND ${report} --check)
  endif()
endfunction()

# scrivo_program_manifest(PROGRAM NAME LEVEL DESCRIPTION RC_TARGET RC_FILE): writes the
# application manifest of a program (build/win/manifests/<program>.manifest, from
# common/Program.manifest.in: assembly name Scrivo.<NAME>, requestedExecutionLevel LEVEL) for the
# resource script RC_FILE of RC_TARGET, which embeds it as resource 1 of type 24.
set(SCRIVO_MANIFEST_DIR ${CMAKE_BINARY_DIR}/manifests)

function(scrivo_program_manifest program name level description rc_target rc_file)
  set(MANIFEST_NAME ${name})
  set(MANIFEST_EXECUTION_LEVEL ${level})
  set(MANIFEST_DESCRIPTION ${description})
  set(manifest ${SCRIVO_MANIFEST_DIR}/${program}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/common/Program.manifest.in ${manifest} @ONLY)
  target_include_directories(${rc_target} PRIVATE ${SCRIVO_MANIFEST_DIR})
  set_property(SOURCE ${rc_file} APPEND PROPERTY OBJECT_DEPENDS ${manifest})
endfunction()
