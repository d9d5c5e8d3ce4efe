# Running channels: starting and stopping their drivers, device IDs, client writes, the
# automatic tag generation queue, diagnostics counters, browsing and the modem line; the
# project's channel table; and the tag tree below each device.
target_sources(nx_server_model PRIVATE
  channel_diagnostics.cpp
  channel_runtime.cpp
  channel_runtime_browse.cpp
  channel_runtime_device_ids.cpp
  channel_runtime_modem.cpp
  channel_runtime_services.cpp
  channel_runtime_texts.cpp
  channel_table.cpp
  device_tag_tree.cpp
  device_tag_tree_csv.cpp
  tag_generation.cpp
)

if(NX_BUILD_TESTS)
  # The stand-in driver module of the channel runtime tests: the record fixture's answers,
  # and starting, writing, device ID checks and tag generation as each test says.
  nx_driver(nx_channel_runtime_fixture_driver
    SOURCES tests/channel_runtime_fixture_driver.cpp tests/fixture_callback_exports.cpp
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/channel_runtime_fixtures
    EXTRA_EXPORTS "fixture_*"
    FILE channel_runtime_fixture
    STAND_IN)
endif()

# nx_add_channel_runtime_test(<name> SOURCES ...): a test program on the runtime's stand-in
# driver module, with the record tests' support.
function(nx_add_channel_runtime_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  nx_add_test(${name}
    SOURCES ${ARG_SOURCES} tests/record_test_support.cpp tests/channel_runtime_test_support.cpp
    LIBS nx_server_model nx_platform_paths nx_platform_registry nx_platform_resources nx_platform_ui nx_platform_win
    LABEL unit)
  if(TARGET ${name})
    add_dependencies(${name} nx_channel_runtime_fixture_driver)
    target_compile_definitions(${name} PRIVATE
      NX_RECORD_FIXTURE_MODULE="$<TARGET_FILE:nx_channel_runtime_fixture_driver>")
  endif()
endfunction()

nx_add_channel_runtime_test(nx_channel_runtime_test SOURCES tests/channel_runtime_test.cpp)
nx_add_channel_runtime_test(nx_device_tag_tree_test SOURCES tests/device_tag_tree_test.cpp)
nx_add_channel_runtime_test(nx_channel_device_ids_test SOURCES tests/channel_device_ids_test.cpp)
nx_add_channel_runtime_test(nx_tag_generation_test SOURCES tests/tag_generation_test.cpp)
nx_add_channel_runtime_test(nx_channel_table_test SOURCES tests/channel_table_test.cpp)

# End to end: the server's driver host with the shipped Modbus serial driver against
# libmodbus's RTU slave on a socat pseudo-terminal pair.
if(NX_BUILD_TESTS)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBMODBUS REQUIRED IMPORTED_TARGET libmodbus)
  nx_add_test(nx_modbus_rtu_end_to_end_test
    SOURCES
      tests/modbus_rtu_end_to_end_test.cpp
      tests/record_test_support.cpp
     
    LIBS
      nx_server_model nx_platform_paths nx_platform_registry nx_platform_resources nx_platform_serial
      nx_platform_ui nx_platform_win PkgConfig::LIBMODBUS nx_test_peers
    LABEL integration)
  if(TARGET nx_modbus_rtu_end_to_end_test)
    add_dependencies(nx_modbus_rtu_end_to_end_test drv_modbus_rtu nx_record_fixture_driver)
    target_compile_definitions(nx_modbus_rtu_end_to_end_test PRIVATE
      NX_MODBUS_RTU_MODULE=u"$<TARGET_FILE:drv_modbus_rtu>"
      NX_RECORD_FIXTURE_MODULE="$<TARGET_FILE:nx_record_fixture_driver>")
  endif()
endif()
nx_add_channel_runtime_test(nx_channel_runtime_modem_test SOURCES tests/channel_runtime_modem_test.cpp)
if(TARGET nx_channel_runtime_modem_test)
  target_link_libraries(nx_channel_runtime_modem_test PRIVATE nx_tapi_test_modem)
endif()
