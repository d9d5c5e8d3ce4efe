# The build step of the default project, the way scripts/run-server takes it (configure, then
# build), on the small program folder of default_project_build/: configuring again remakes
# nothing, and a default project that the server has saved survives every later build while
# one it has not saved follows its source.
#
#   cmake -DNX_SOURCE_DIR=... -DNX_WORK_DIR=... -DNX_MAKE_PROGRAM=... -DNX_CXX_COMPILER=...
#         -P default_project_build_test.cmake
set(build ${NX_WORK_DIR}/build)
set(project ${build}/bin/projects/demo.opf)

file(REMOVE_RECURSE ${NX_WORK_DIR})
file(MAKE_DIRECTORY ${NX_WORK_DIR})
file(WRITE ${NX_WORK_DIR}/probe.cpp "extern \"C\" int DllMain() { return 1; }\nextern \"C\" int fn_Probe() { return 0; }\n")
file(WRITE ${NX_WORK_DIR}/demo.xml "made 1\n")

function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${step}: failed (${rc}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

function(configure step)
  run("${step}" ${CMAKE_COMMAND} -G Ninja -DCMAKE_MAKE_PROGRAM=${NX_MAKE_PROGRAM}
      -DCMAKE_CXX_COMPILER=${NX_CXX_COMPILER} -DNX_SOURCE_DIR=${NX_SOURCE_DIR} -DNX_WORK_DIR=${NX_WORK_DIR}
      -S ${NX_SOURCE_DIR}/server/project/files/tests/default_project_build -B ${build})
endfunction()

function(build step)
  run("${step}" ${CMAKE_COMMAND} --build ${build})
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_project step text)
  if(NOT EXISTS ${project})
    message(FATAL_ERROR "${step}: ${project} is missing")
  endif()
  file(READ ${project} current)
  if(NOT current STREQUAL "${text}\n")
    message(FATAL_ERROR "${step}: the program folder's project holds \"${current}\", not \"${text}\"")
  endif()
endfunction()

configure("first configure")
build("first build")
expect_project("first build" "made 1")

# The server saves the default project.
file(WRITE ${project} "saved\n")

configure("configure again")
build("build after configuring again")
if(NOT output MATCHES "no work to do")
  message(FATAL_ERROR "configuring again made the build remake:\n${output}")
endif()
expect_project("configure again" "saved")

# A change to the module remakes the default project; the saved one stays.
file(TOUCH ${NX_WORK_DIR}/probe.cpp)
build("build after a module change")
if(NOT output MATCHES "Linking")
  message(FATAL_ERROR "the module change relinked nothing:\n${output}")
endif()
if(NOT output MATCHES "has been saved since the build made it and is kept")
  message(FATAL_ERROR "the build did not say that it kept the saved project:\n${output}")
endif()
expect_project("module change" "saved")

file(WRITE ${NX_WORK_DIR}/demo.xml "made 2\n")
build("build after a change of the default project's source")
expect_project("source change while saved" "saved")
file(READ ${build}/demo.opf made)
if(NOT made STREQUAL "made 2\n")
  message(FATAL_ERROR "the made project holds \"${made}\", not the new source's")
endif()

# Without the saved file the build puts the default project there again; a default project
# that nobody has saved since follows its source.
file(REMOVE ${project})
build("build without the project")
expect_project("project removed" "made 2")
file(WRITE ${NX_WORK_DIR}/demo.xml "made 3\n")
build("build after another change of the source")
expect_project("source change while unsaved" "made 3")
build("build once more")
if(NOT output MATCHES "no work to do")
  message(FATAL_ERROR "a build after a complete one remade:\n${output}")
endif()

file(REMOVE_RECURSE ${NX_WORK_DIR})
