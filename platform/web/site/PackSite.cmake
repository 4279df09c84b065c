# Script mode: packs the files of the folder SITE, by their paths inside it, into the zip ZIP.
file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(SORT files)
file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip ${files}
  WORKING_DIRECTORY "${SITE}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Could not pack ${SITE} into ${ZIP}")
endif()
