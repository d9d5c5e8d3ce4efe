# nx_add_wrapper(<target> FILE_NAME <file> OUTPUT_DIRECTORY <dir> SOURCES ... EXPORTS ... [LIBS ...])
# One wrapper module: a shared object under the file name the system loads it by
# ("socket_shim.edl", "helpwrap.dll" ...), compiled hidden, exporting DllMain and the
# names listed and nothing else. It links only the platform layer.
include_guard(GLOBAL)

function(nx_add_wrapper target)
  cmake_parse_arguments(ARG "" "FILE_NAME;OUTPUT_DIRECTORY" "SOURCES;EXPORTS;LIBS" ${ARGN})
  set(exports DllMain ${ARG_EXPORTS})
  list(JOIN exports ";\n    " exportLines)
  set(versionScript ${CMAKE_CURRENT_BINARY_DIR}/${target}_exports.map)
  nx_write_if_changed(${versionScript} "{\n  global:\n    ${exportLines};\n  local:\n    *;\n};\n")

  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${ARG_FILE_NAME}"
    SUFFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
    LINK_DEPENDS ${versionScript})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--version-script=${versionScript})
endfunction()
