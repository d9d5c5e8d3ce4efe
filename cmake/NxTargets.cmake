# Helpers shared by every module's CMakeLists.txt.

# nx_add_platform_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library of the platform layer: one per folder, linked by everything above it.
function(nx_add_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# nx_add_test(<name> SOURCES ... [LIBS ...] [LABEL unit|integration])
# A GoogleTest program registered with CTest, one CTest entry per test case.
function(nx_add_test name)
  if(NOT NX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# nx_add_driver(<name> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir] [EXTRA_EXPORTS symbol ...])
# One driver module, <name>_u.dll, in the program folder's drivers/ (or OUTPUT_DIRECTORY).
# It carries the whole driver framework (the module entry and the fn_ entry points live
# there), compiles hidden and exports DllMain and the fn_ entry points only, plus any
# EXTRA_EXPORTS (test modules). Anything it needs beyond the platform libraries and the
# server objects' virtual operations fails the link.
#
# The server's classes have their type information in the server only, so driver code
# cannot carry the sanitizer's dynamic-type check of calls on them (it would reference that
# type information): nx_vallib_driver_code_options() leaves that one check out.
function(nx_vallib_driver_code_options target)
  if(NX_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()

function(nx_add_driver name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS;EXTRA_EXPORTS" ${ARGN})
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${NX_PROGRAM_DIR}/drivers)
  endif()
  set(exports "DllMain;fn_*")
  list(APPEND exports ${ARG_EXTRA_EXPORTS})
  list(JOIN exports ";\n    " exportLines)
  set(versionScript ${CMAKE_CURRENT_BINARY_DIR}/${name}_exports.map)
  file(WRITE ${versionScript} "{\n  global:\n    ${exportLines};\n  local:\n    *;\n};\n")

  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${name}_u"
    SUFFIX ".dll"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
    LINK_DEPENDS ${versionScript})
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,nx_vallib>" nx_contract ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--version-script=${versionScript})
  nx_vallib_driver_code_options(${name})
endfunction()

# nx_add_stand_in_module(<target> FILE <file name> FOLDER <folder> SOURCES ...)
# A stand-in module that a test loads by file name (a stand-in driver "<name>_u.dll", a
# stand-in wrapper): compiled hidden, written as FILE into FOLDER.
function(nx_add_stand_in_module target)
  if(NOT NX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "FILE;FOLDER" "SOURCES" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${ARG_FILE}" SUFFIX ""
    CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${ARG_FOLDER})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
