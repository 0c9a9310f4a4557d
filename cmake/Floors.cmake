# The floors of the code (docs/architecture.md): each folder is a library on its floor, and a
# library links only libraries of its own floor or lower.
#
# scrivo_floor_library(NAME FLOOR n [USES lib...]): the static library NAME of folder
#   <folder>/ (NAME is <folder>_pure for its code without <windows.h>, built in both trees, or
#   <folder>_win for its Win32 calls, Windows build only), on floor n, linking the libraries
#   USES names. Configuring fails when one of them is on a higher floor, or is not declared yet:
#   the folders are added floor by floor, so a library can only use one declared before it,
#   which also leaves no circle between the folders of one floor.
#
# Each folder's floor goes to the include check (tools/floors/check_floors.py), which the native
# build runs over the folders' sources.

function(scrivo_floor_library name)
  cmake_parse_arguments(ARG "" "FLOOR" "USES" ${ARGN})
  if(NOT name MATCHES "^([a-z]+)_(pure|win)$")
    message(FATAL_ERROR "scrivo_floor_library(${name}): the name is <folder>_pure or <folder>_win")
  endif()
  set(folder ${CMAKE_MATCH_1})
  foreach(used IN LISTS ARG_USES)
    if(NOT TARGET ${used})
      message(FATAL_ERROR "${name} (floor ${ARG_FLOOR}) uses ${used}, which is not a library "
                          "declared before it: a library uses only those of its own floor "
                          "declared before it, or of a lower floor")
    endif()
    get_target_property(used_floor ${used} SCRIVO_FLOOR)
    if(NOT used_floor MATCHES "^[0-9]+$" OR used_floor GREATER ARG_FLOOR)
      message(FATAL_ERROR "${name} (floor ${ARG_FLOOR}) uses ${used} (floor ${used_floor}): a "
                          "library uses only libraries of its own floor or lower")
    endif()
  endforeach()
  add_library(${name} STATIC)
  set_target_properties(${name} PROPERTIES SCRIVO_FLOOR ${ARG_FLOOR})
  target_compile_options(${name} PRIVATE ${SCRIVO_WARNINGS} ${SCRIVO_SANITIZERS})
  target_link_libraries(${name} PUBLIC ${ARG_USES})
  if(name MATCHES "_win$")
    target_link_libraries(${name} PUBLIC ${SETUP_SYSTEM_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY SCRIVO_FOLDER_FLOORS ${folder}=${ARG_FLOOR})
endfunction()

# scrivo_include_check(): a step of the native build that fails on an include that runs up the
# floors declared, or that closes a circle between folders of one floor.
function(scrivo_include_check)
  get_property(floors GLOBAL PROPERTY SCRIVO_FOLDER_FLOORS)
  list(REMOVE_DUPLICATES floors)
  set(folders ${floors})
  list(TRANSFORM folders REPLACE "=.*" "")
  set(sources)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(check python3 ${CMAKE_SOURCE_DIR}/tools/floors/check_floors.py ${CMAKE_SOURCE_DIR} ${floors})
  set(stamp ${CMAKE_BINARY_DIR}/include_floors.checked)
  add_custom_command(OUTPUT ${stamp} COMMAND ${check} COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/tools/floors/check_floors.py
                     COMMENT "Checking that the includes run down the floors" VERBATIM)
  add_custom_target(include_floors ALL DEPENDS ${stamp})
endfunction()
