# The default project of the program folder, made at build time and never put over one that the
# server has saved.
#
# nx_add_default_project(<target> PROJECT <file> MADE <file> COMMAND <command>... [DEPENDS ...])
#   The target (built by default) runs COMMAND with the file MADE appended as its last argument
#   whenever DEPENDS change; MADE stays in the build folder. It then puts the made project at
#   PROJECT, the file in the program folder that the server opens and saves, only when PROJECT
#   is missing or still holds what the build put there last (kept as MADE.placed): a project
#   that the server has saved since stays as it is, and the build says so.
#
# Run as a script (cmake -DMADE=... -DPROJECT=... -P NxDefaultProject.cmake), it is that second
# step.
if(CMAKE_SCRIPT_MODE_FILE)
  set(placed ${MADE}.placed)
  if(EXISTS ${PROJECT})
    set(saved TRUE)
    if(EXISTS ${placed})
      file(SHA256 ${PROJECT} current)
      file(SHA256 ${placed} last)
      if(current STREQUAL last)
        set(saved FALSE)
      endif()
    endif()
    if(saved)
      message(STATUS "${PROJECT} has been saved since the build made it and is kept; "
                     "the default project made now is ${MADE} (remove ${PROJECT} to have it instead)")
      return()
    endif()
    file(SHA256 ${MADE} made)
    if(made STREQUAL current)
      return()
    endif()
  endif()
  get_filename_component(folder ${PROJECT} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${MADE} ${PROJECT})
  file(COPY_FILE ${MADE} ${placed})
  return()
endif()

function(nx_add_default_project target)
  cmake_parse_arguments(ARG "" "PROJECT;MADE" "COMMAND;DEPENDS" ${ARGN})
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  add_custom_command(
    OUTPUT ${ARG_MADE}
    COMMAND ${ARG_COMMAND} ${ARG_MADE}
    DEPENDS ${ARG_DEPENDS}
    COMMENT "Making the default project ${ARG_MADE}"
    VERBATIM)
  # The stamp is remade with the made project; the project in the program folder is this step's
  # too, so that the step runs again when that file is removed.
  set(stamp ${ARG_MADE}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${ARG_PROJECT}
    COMMAND ${CMAKE_COMMAND} -DMADE=${ARG_MADE} -DPROJECT=${ARG_PROJECT} -P ${script}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${ARG_MADE} ${script}
    COMMENT "Placing the default project ${ARG_PROJECT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
