# The modem lines: the line manager and the channel's operations on its line.
target_sources(nx_server_model PRIVATE
  modem_line.cpp
  tapi_manager.cpp
  tapi_manager_calls.cpp
  tapi_manager_config.cpp
  tapi_manager_events.cpp
  tapi_manager_texts.cpp
)
target_link_libraries(nx_server_model PRIVATE nx_platform_tapi)

nx_add_record_test(nx_tapi_manager_test SOURCES tests/tapi_manager_test.cpp)
if(TARGET nx_tapi_manager_test)
  target_link_libraries(nx_tapi_manager_test PRIVATE nx_tapi_test_modem)
endif()
