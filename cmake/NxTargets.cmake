# Helpers shared by every module's CMakeLists.txt.

# nx_write_if_changed(<file> <text>)
# Writes the text to the file unless the file holds it already. A file made at configure time
# that a build step depends on (a module's export map) keeps its time when it is unchanged, so
# that configuring again remakes nothing.
function(nx_write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} current)
    if("${current}" STREQUAL "${text}")
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()

# nx_add_platform_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library of the platform layer: one per folder, linked by everything above it.
function(nx_add_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# nx_add_test(<name> SOURCES ... [LIBS ...] [LABEL unit|integration [concurrency]])
# A GoogleTest program registered with CTest, one CTest entry per test case, each with the
# labels (unit when none is given). "concurrency" marks a program whose point is threads: the
# ThreadSanitizer build (NX_TSAN) builds these programs only, as the target
# nx_concurrency_tests.
function(nx_add_test name)
  if(NOT NX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABEL" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # The discovered cases get their labels from a file CTest reads after the discovery's own:
  # a list of labels does not pass through the discovery's PROPERTIES.
  set(labelScript ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labelScript}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABEL}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labelScript})
  if(concurrency IN_LIST ARG_LABEL)
    set_property(GLOBAL APPEND PROPERTY NX_CONCURRENCY_TESTS ${name})
  endif()
endfunction()

# nx_set_test_case_properties(<program> <case> <property> <value> ...)
# CTest properties of one discovered case of a program made by nx_add_test, set after the
# discovery (which names the cases) in a file CTest reads then; a case the build leaves out
# is passed over.
function(nx_set_test_case_properties program testCase)
  if(NOT TARGET ${program})
    return()
  endif()
  set(properties "")
  foreach(item IN LISTS ARGN)
    string(APPEND properties " \"${item}\"")
  endforeach()
  string(MAKE_C_IDENTIFIER "${testCase}" scriptName)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${program}_${scriptName}.cmake)
  file(WRITE ${script}
    "list(FIND ${program}_TESTS \"${testCase}\" found)\n"
    "if(found GREATER -1)\n"
    "  set_tests_properties(\"${testCase}\" PROPERTIES${properties})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# nx_add_concurrency_tests_target(): the target nx_concurrency_tests, which builds every test
# program labelled "concurrency" (after every nx_add_test).
function(nx_add_concurrency_tests_target)
  if(NOT NX_BUILD_TESTS)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY NX_CONCURRENCY_TESTS)
  add_custom_target(nx_concurrency_tests)
  if(programs)
    add_dependencies(nx_concurrency_tests ${programs})
  endif()
endfunction()

# The server's classes have their type information in the server only, so driver code
# cannot carry the sanitizer's dynamic-type check of calls on them (it would reference that
# type information): nx_vallib_driver_code_options() leaves that one check out.
function(nx_vallib_driver_code_options target)
  if(NX_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()

# The kit's libraries call into the driver framework, which a driver module links whole and so
# never through them: programs that link a driver's code without the module (its tests) list
# them before the framework.
set(NX_KIT_LIBS nx_kit_channel nx_kit_transport nx_kit_cycle nx_kit_text nx_kit_blocks nx_kit_values nx_kit_jobs)

# nx_driver_core(<target> SOURCES ... [LIBS ...])
# A driver's core: a static library of driver code, hidden, that the module and the unit and
# fuzz tests link (nx_driver's CORE).
function(nx_driver_core name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  nx_vallib_driver_code_options(${name})
endfunction()

# nx_driver(<name>
#           [CORE <target> CORE_SOURCES ... [CORE_LIBS ...]]
#           SOURCES ... [LIBS ...]
#           [TESTS ... [TEST_LIBS ...]]
#           [FUZZ <tests/fuzz/<target>.cpp> ... [FUZZ_SOURCES ...] [FUZZ_LIBS ...]]
#           [FILE <file>] [OUTPUT_DIRECTORY dir] [EXTRA_EXPORTS symbol ...] [STAND_IN])
# One driver module, <name>_u.dll (<file>_u.dll where FILE is given), in the program
# folder's drivers/ (or OUTPUT_DIRECTORY),
# with what goes with it:
# - in the program folder, its schema file schemas/<file>.xsd (the namespace of its settings
#   in XML projects);
# - CORE: the driver's pure code (addresses, models, settings ...) as a static library of
#   its own, compiled as driver code, linked into the module and into its tests;
# - the module: it carries the whole driver framework (the module entry and the fn_ entry
#   points live there), compiles hidden and exports DllMain and the fn_ entry points only,
#   plus any EXTRA_EXPORTS (test modules). Anything it needs beyond the platform libraries
#   and the server objects' virtual operations fails the link (-Wl,--no-undefined);
# - TESTS: the unit test program <name>_unit_test of the core, with TEST_LIBS;
# - FUZZ: one fuzz target per source, named after the file, on the core, the framework and
#   FUZZ_LIBS, each with the FUZZ_SOURCES too.
# STAND_IN: a stand-in driver module of tests that answers the entry points itself, without
# the framework.
function(nx_driver name)
  cmake_parse_arguments(ARG "STAND_IN" "CORE;FILE;OUTPUT_DIRECTORY"
    "CORE_SOURCES;CORE_LIBS;SOURCES;LIBS;TESTS;TEST_LIBS;FUZZ;FUZZ_SOURCES;FUZZ_LIBS;EXTRA_EXPORTS" ${ARGN})
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${NX_PROGRAM_DIR}/drivers)
    # The modules that ship, for the conformance suite (tests/driver_conformance).
    set_property(GLOBAL APPEND PROPERTY NX_PROGRAM_DRIVERS ${name})
  endif()
  if(NOT ARG_FILE)
    set(ARG_FILE ${name})
  endif()
  if(ARG_OUTPUT_DIRECTORY STREQUAL "${NX_PROGRAM_DIR}/drivers")
    # The schema file that binds the driver's prefix in XML projects, named as the server
    # names the driver: its file name, lower-case, without blanks.
    string(TOLOWER "${ARG_FILE}" NX_DRIVER_SCHEMA)
    string(REPLACE " " "" NX_DRIVER_SCHEMA "${NX_DRIVER_SCHEMA}")
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../schemas/driver.xsd.in ${NX_PROGRAM_DIR}/schemas/${NX_DRIVER_SCHEMA}.xsd
                   @ONLY)
  endif()

  if(ARG_CORE)
    nx_driver_core(${ARG_CORE} SOURCES ${ARG_CORE_SOURCES} LIBS ${ARG_CORE_LIBS})
  endif()

  set(exports "DllMain;fn_*")
  list(APPEND exports ${ARG_EXTRA_EXPORTS})
  list(JOIN exports ";\n    " exportLines)
  set(versionScript ${CMAKE_CURRENT_BINARY_DIR}/${name}_exports.map)
  nx_write_if_changed(${versionScript} "{\n  global:\n    ${exportLines};\n  local:\n    *;\n};\n")

  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${ARG_FILE}_u"
    SUFFIX ".dll"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
    LINK_DEPENDS ${versionScript})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(NOT ARG_STAND_IN)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,nx_vallib>" nx_contract)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_CORE} ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--version-script=${versionScript})
  nx_vallib_driver_code_options(${name})

  if(ARG_TESTS)
    # The framework after the core's own libraries and the kit, which call into it.
    nx_add_test(${name}_unit_test
      SOURCES ${ARG_TESTS}
      LIBS ${ARG_CORE} ${ARG_TEST_LIBS} ${ARG_CORE_LIBS} ${NX_KIT_LIBS} nx_vallib
      LABEL unit)
  endif()
  foreach(source ${ARG_FUZZ})
    get_filename_component(target ${source} NAME_WE)
    add_fuzz_target(${target} SOURCES ${source} ${ARG_FUZZ_SOURCES}
                    LIBS ${ARG_CORE} ${ARG_FUZZ_LIBS} ${ARG_CORE_LIBS} ${NX_KIT_LIBS} nx_vallib)
  endforeach()
endfunction()

# nx_add_family_simulators(SOURCES ... [LIBS ...])
# The device simulators of one driver family (drivers/<family>/tests/sim), compiled into the
# simulator library that every driver's tests link (nx_device_sim, tests/sim), with the
# libraries they frame their messages with. The families' folders come before tests/, so their
# sources are collected here for that library to take.
function(nx_add_family_simulators)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  foreach(source ${ARG_SOURCES})
    set_property(GLOBAL APPEND PROPERTY NX_FAMILY_SIMULATOR_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY NX_FAMILY_SIMULATOR_LIBS ${ARG_LIBS})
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

# nx_add_browser_test(<name> SCRIPT <file.mjs> [ARGS ...] [TIMEOUT <seconds>])
# A test a script of node runs in Debian's chromium driven by puppeteer-core (both installed by
# scripts/setup-deps), from platform/ui_web/tests/browser, where puppeteer-core and the scripts'
# shared helpers are; a relative SCRIPT is named from there. Labelled integration; skipped (exit
# 77) when chromium or puppeteer-core is missing, and not registered when node is.
function(nx_add_browser_test name)
  if(NOT NX_BUILD_TESTS)
    return()
  endif()
  find_program(NX_NODE node)
  if(NOT NX_NODE)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SCRIPT;TIMEOUT" "ARGS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_test(NAME ${name}
    COMMAND ${NX_NODE} ${ARG_SCRIPT} ${ARG_ARGS}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/platform/ui_web/tests/browser)
  set_tests_properties(${name} PROPERTIES LABELS integration SKIP_RETURN_CODE 77 TIMEOUT ${ARG_TIMEOUT})
endfunction()
