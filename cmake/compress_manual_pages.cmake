# Run by CPack on its staging tree before the package is made: each manual
# page gzip-compressed as Debian installs them (-9, and -n for no name or
# time in the header, so that the same page gives the same bytes).
# CPACK_MVINST_MANUAL_DIRECTORY is the man/ directory under the prefix
# (package.cmake).
set(manual "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_MVINST_MANUAL_DIRECTORY}")
file(GLOB pages LIST_DIRECTORIES false "${manual}/man[1-9]/*.[1-9]")
if(NOT pages)
  message(FATAL_ERROR "no manual pages in ${manual}")
endif()
find_program(MVINST_GZIP gzip REQUIRED)
foreach(page ${pages})
  execute_process(COMMAND ${MVINST_GZIP} -9 -n -f -- ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
