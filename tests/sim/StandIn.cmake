# nx_add_stand_in(<target> FILE_NAME <file> SOURCES ...): a stand-in library for a driver's
# or a wrapper's tests, under the file name they load, in the calling folder's binary
# directory; its functions answer through the call-level front end (tests/sim/stand_in.h).
include_guard(GLOBAL)

function(nx_add_stand_in target)
  cmake_parse_arguments(ARG "" "FILE_NAME" "SOURCES" ${ARGN})
  nx_add_stand_in_module(${target} FILE "${ARG_FILE_NAME}" FOLDER ${CMAKE_CURRENT_BINARY_DIR} SOURCES ${ARG_SOURCES})
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE nx_stand_in)
  endif()
endfunction()
