# ge_serial_driver(<driver> NAME <name> EXPORT <port factory export> CORE_SOURCES <file>...)
#   One of the GE serial drivers (SNP, SNPX), from its folder: the module's object library
#   (nx_<name>_module: its string table, the drivers' shared hooks and device page), the driver <driver> with
#   its core nx_<name>_core (CORE_SOURCES), the fake-port module <driver>_fakeport with its
#   engine test (tests/engine_test.cpp) and receive-path fuzz target
#   (tests/fuzz/<name>_engine_fuzz.cpp), and, where the folder has it, the module as it ships on
#   a pseudo-terminal (tests/serial_line_test.cpp). The line test names the module it loads
#   DRIVER_MODULE.
function(ge_serial_driver driver)
  cmake_parse_arguments(ARG "" "NAME;EXPORT" "CORE_SOURCES" ${ARGN})
  set(prefix nx_${ARG_NAME})
  set(module ${prefix}_module)

  set(common ${PROJECT_SOURCE_DIR}/drivers/ge/common/serial)
  add_library(${module} OBJECT
    strings.cpp ${common}/serial_driver_hooks.cpp ${common}/pages/settings_page.cpp ${common}/pages/page_templates.cpp)
  set_target_properties(${module} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${module} PUBLIC ${prefix}_core nx_kit_pages)
  nx_vallib_driver_code_options(${module})

  nx_driver(${driver}
    CORE ${prefix}_core
    CORE_SOURCES ${ARG_CORE_SOURCES}
    CORE_LIBS nx_ge_serial_runtime nx_proto_ge nx_kit_blocks nx_kit_channel nx_contract
    SOURCES driver.cpp
    LIBS ${module})

  if(NX_BUILD_TESTS)
    # The same driver with one more export through which the driver test host puts its fake
    # ports in place; built beside the tests, never in the program folder.
    nx_driver(${driver}_fakeport
      SOURCES driver.cpp tests/port_factory_export.cpp
      LIBS ${module}
      OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      EXTRA_EXPORTS ${ARG_EXPORT})

    # The driver in the test host against the simulated controllers on the fake port, on the
    # simulated tick.
    nx_add_test(${prefix}_engine_test
      SOURCES tests/engine_test.cpp
      LIBS nx_ge_serial_sim nx_driver_test_host nx_test_support nx_xml
      LABEL unit)
    add_dependencies(${prefix}_engine_test ${driver}_fakeport)

    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/serial_line_test.cpp)
      # The module as it ships, with the framework's serial port on a pseudo-terminal pair whose
      # other end a simulated controller holds.
      nx_add_test(${prefix}_serial_line_test
        SOURCES tests/serial_line_test.cpp
        LIBS nx_ge_serial_sim nx_driver_test_host nx_platform_serial nx_test_peers
        LABEL integration)
      add_dependencies(${prefix}_serial_line_test ${driver})
      target_compile_definitions(${prefix}_serial_line_test PRIVATE DRIVER_MODULE=u"$<TARGET_FILE:${driver}>")
    endif()
  endif()

  # The engine's receive path fed by the fuzzer through the framework's fake port.
  add_receive_path_fuzz_target(${ARG_NAME}_engine_fuzz
    SOURCES tests/fuzz/${ARG_NAME}_engine_fuzz.cpp
    MODULE ${driver}_fakeport
    OBJECTS ${module}
    MODULE_SOURCES driver.cpp tests/port_factory_export.cpp
    EXPORT ${ARG_EXPORT})
endfunction()
