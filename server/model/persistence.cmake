# The persistence of channels and devices (binary, XML and legacy records), the device table
# and the modem phone book.
target_sources(nx_server_model PRIVATE
  channel_persistence.cpp
  channel_persistence_drivers.cpp
  channel_persistence_elements.cpp
  channel_persistence_legacy.cpp
  channel_persistence_namespace.cpp
  channel_persistence_tags.cpp
  channel_persistence_texts.cpp
  channel_persistence_xml.cpp
  device_persistence.cpp
  device_persistence_legacy.cpp
  device_persistence_xml.cpp
  device_table.cpp
  device_table_channel.cpp
  device_table_texts.cpp
  device_table_ui.cpp
  legacy_fields.cpp
  phone_book.cpp
  phone_book_channel.cpp
  phone_book_texts.cpp
)
target_link_libraries(nx_server_model PRIVATE nx_platform_ui)

nx_add_record_test(nx_device_table_test
  SOURCES tests/persistence_test_support.cpp tests/device_table_test.cpp)
nx_add_record_test(nx_device_persistence_test
  SOURCES tests/persistence_test_support.cpp tests/device_persistence_test.cpp)
nx_add_record_test(nx_channel_persistence_test
  SOURCES tests/persistence_test_support.cpp tests/channel_persistence_test.cpp)
nx_add_record_test(nx_channel_persistence_xml_test
  SOURCES tests/persistence_test_support.cpp tests/channel_persistence_xml_test.cpp)
nx_add_record_test(nx_channel_legacy_test
  SOURCES tests/persistence_test_support.cpp tests/channel_legacy_test.cpp)

add_fuzz_target(project_records_fuzz SOURCES tests/fuzz/project_records_fuzz.cpp LIBS nx_server_model)
if(TARGET nx_channel_persistence_xml_test)
  target_compile_definitions(nx_channel_persistence_xml_test PRIVATE
    NX_PROJECT_SCHEMA=u"${PROJECT_SOURCE_DIR}/schemas/nexhost.xsd")
endif()
nx_add_record_test(nx_phone_book_test SOURCES tests/persistence_test_support.cpp tests/phone_book_test.cpp)
