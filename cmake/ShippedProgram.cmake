# scrivo_shipped_program(TARGET [SIZE_GOAL_KIB kib]): a program that goes on the medium. Its link
# writes a map (build/win/maps/<target>.map), and each build prints its size line: the size
# without resources against its goal, the DLLs it imports, and whether the threads library or
# the C++ exception runtime got linked in. The test program_size_<target> fails when any of
# those is off.

set(SCRIVO_MAP_DIR ${CMAKE_BINARY_DIR}/maps)
file(MAKE_DIRECTORY ${SCRIVO_MAP_DIR})

function(scrivo_shipped_program target)
  cmake_parse_arguments(ARG "" "SIZE_GOAL_KIB" "" ${ARGN})
  set(map ${SCRIVO_MAP_DIR}/${target}.map)
  target_link_options(${target} PRIVATE -Wl,-Map=${map})
  set(report python3 ${CMAKE_SOURCE_DIR}/tools/size/program_size.py $<TARGET_FILE:${target}> ${map})
  if(ARG_SIZE_GOAL_KIB)
    list(APPEND report --goal ${ARG_SIZE_GOAL_KIB})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${report} VERBATIM)
  add_test(NAME program_size_${target} COMMAND ${report} --check)
endfunction()
