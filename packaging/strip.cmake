# Strips the programs as Debian's own tools do (no symbols, no .comment or .note):
# CPack strips only installed targets, and the tools are installed as renamed files.
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/games/*)
if(NOT programs)
  message(FATAL_ERROR "strip: no programs under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_WP_STRIP} --remove-section=.comment --remove-section=.note ${program}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip: ${program}")
  endif()
endforeach()
