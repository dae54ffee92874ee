# Run by CPack on the package's staged files (CPACK_PRE_BUILD_SCRIPTS), after they were
# stripped: the programs also lose the compilers' version notes (.comment), as the
# binaries of Debian's own packages do.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/*")
foreach(program ${programs})
  execute_process(COMMAND "${CPACK_KALVEN_OBJCOPY}" --remove-section=.comment "${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy could not remove .comment from ${program}")
  endif()
endforeach()
