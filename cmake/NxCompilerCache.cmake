# Compiles through ccache when it is installed. The cache lives outside the clone (ccache's own
# default under the user's cache folder), paths are rewritten relative to the source folder and
# the compiler is checked by content, so that a clone in another folder reuses what an earlier
# build of the same sources compiled. Without ccache the build runs as before.
find_program(NX_CCACHE ccache)
if(NX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(nx_ccache_launcher
      ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_COMPILERCHECK=content
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${NX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${nx_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${nx_ccache_launcher})
endif()
