# The GE serial controllers on tests/sim: SNP, SNPX and CCM, framed with the GE protocol
# library.
add_library(nx_ge_serial_sim STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ge_ccm_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ge_serial_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ge_snp_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ge_snpx_controller.cpp
)
target_include_directories(nx_ge_serial_sim PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(nx_ge_serial_sim PUBLIC nx_device_sim nx_proto_ge)
