# directlogic_serial_driver(<driver> NAME <name> EXPORT <port factory export>
#                           CORE_SOURCES <file>... TESTS <file>... [PAGES_TEST])
#   One of the DirectLOGIC serial drivers, from its folder: the module's object library
#   (nx_<name>_module: its string tables, the shared device page's templates and hooks), the
#   driver <driver> with its core nx_<name>_core (CORE_SOURCES and engine, tested without loading
#   the driver: TESTS, and the address check's fuzz target tests/fuzz/<name>_address_fuzz.cpp),
#   the fake-port module <driver>_fakeport with its engine test (tests/engine_test.cpp) and
#   receive-path fuzz target (tests/fuzz/<name>_engine_fuzz.cpp), the module as it ships on
#   a pseudo-terminal (tests/serial_line_test.cpp), its device page in chromium and, with
#   PAGES_TEST, driven headless (tests/pages_test.cpp). The tests name the module they load DRIVER_MODULE.
function(directlogic_serial_driver driver)
  cmake_parse_arguments(ARG "PAGES_TEST" "NAME;EXPORT" "CORE_SOURCES;TESTS" ${ARGN})
  set(common ${PROJECT_SOURCE_DIR}/drivers/adkoyo/common)
  set(prefix nx_${ARG_NAME})
  set(module ${prefix}_module)
  set(core ${prefix}_core)

  add_library(${module} OBJECT
    strings.cpp ${common}/tag_import_strings.cpp ${common}/pages/page_templates.cpp ${common}/station_hooks.cpp)
  set_target_properties(${module} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${module} PUBLIC ${core})
  nx_vallib_driver_code_options(${module})

  nx_driver(${driver}
    CORE ${core}
    CORE_SOURCES ${ARG_CORE_SOURCES}
    CORE_LIBS nx_adkoyo_station nx_proto_koyo nx_kit_blocks nx_kit_text nx_kit_channel nx_contract
    SOURCES driver.cpp
    LIBS ${module}
    TESTS ${ARG_TESTS} strings.cpp
    TEST_LIBS nx_xml nx_server_class_stand_ins nx_test_support
    FUZZ tests/fuzz/${ARG_NAME}_address_fuzz.cpp
  )

  # The same driver with one more export through which the driver test host puts its fake
  # ports in place; built beside the tests, never in the program folder.
  if(NX_BUILD_TESTS)
    nx_driver(${driver}_fakeport
      SOURCES driver.cpp tests/port_factory_export.cpp
      LIBS ${module}
      OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      EXTRA_EXPORTS ${ARG_EXPORT})
  endif()

  # The driver in the test host against the simulated station on the fake port, on the
  # simulated tick, with the tag import on its job's thread between requests.
  nx_add_test(${prefix}_engine_test
    SOURCES tests/engine_test.cpp
    LIBS ${core} nx_device_sim nx_driver_test_host nx_test_support nx_xml
    LABEL unit concurrency
  )
  if(TARGET ${prefix}_engine_test)
    add_dependencies(${prefix}_engine_test ${driver}_fakeport)
  endif()

  # The engine's receive path fed by the fuzzer through the framework's fake port.
  add_receive_path_fuzz_target(${ARG_NAME}_engine_fuzz
    SOURCES tests/fuzz/${ARG_NAME}_engine_fuzz.cpp
    MODULE ${driver}_fakeport
    OBJECTS ${module}
    MODULE_SOURCES driver.cpp tests/port_factory_export.cpp
    EXPORT ${ARG_EXPORT})

  if(NOT NX_BUILD_TESTS)
    return()
  endif()
  # The module as it ships, with the framework's serial port and its threads on a
  # pseudo-terminal pair whose other end two simulated stations share, on the real clock.
  nx_add_test(${prefix}_serial_line_test
    SOURCES tests/serial_line_test.cpp
    LIBS ${core} nx_driver_test_host nx_device_sim nx_platform_serial nx_test_peers
    LABEL integration concurrency
  )
  add_dependencies(${prefix}_serial_line_test ${driver})
  target_compile_definitions(${prefix}_serial_line_test PRIVATE DRIVER_MODULE=u"$<TARGET_FILE:${driver}>")

  # The device page in chromium (common/pages/tests/browser).
  add_dependencies(ui_web_adkoyo_tag_import_sheet ${driver})
  nx_add_browser_test(${ARG_NAME}_tag_import_sheet_browser_test
    SCRIPT ${common}/pages/tests/browser/tag_import_sheet_test.mjs
    ARGS
      $<TARGET_FILE:ui_web_adkoyo_tag_import_sheet>
      $<TARGET_FILE:${driver}>
      ${CMAKE_BINARY_DIR}/artifacts/${ARG_NAME}_tag_import_sheet.png)

  if(ARG_PAGES_TEST)
    # The device page driven headless through the module as the server loads it.
    nx_add_test(${prefix}_pages_test
      SOURCES tests/pages_test.cpp
      LIBS ${core} nx_vallib nx_unused_driver_hooks nx_driver_test_host nx_vallib_pages nx_platform_ui nx_test_support
      LABEL unit)
    add_dependencies(${prefix}_pages_test ${driver})
    target_compile_definitions(${prefix}_pages_test PRIVATE DRIVER_MODULE=u"$<TARGET_FILE:${driver}>")
  endif()
endfunction()
