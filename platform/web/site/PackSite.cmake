# Script mode: packs the files of the folder SITE, by their paths inside it, into the zip ZIP
# (varnholt-<version>-web.zip), with a short read-me on serving it (LIESMICH.txt) and the licence beside
# them at the zip's top, both in Windows' line ends and the read-me with a byte-order mark, as in the
# Windows zip.
get_filename_component(zip_name "${ZIP}" NAME)
if(NOT zip_name MATCHES "^varnholt-(.+)-web\\.zip$")
  message(FATAL_ERROR "${ZIP} is not named varnholt-<version>-web.zip")
endif()
set(PROJECT_VERSION "${CMAKE_MATCH_1}")
set(stage "${ZIP}.files")
file(REMOVE_RECURSE "${stage}")
file(COPY "${SITE}/" DESTINATION "${stage}")
string(ASCII 239 187 191 utf8_bom)
file(READ "${CMAKE_CURRENT_LIST_DIR}/LIESMICH.txt" text)
file(CONFIGURE OUTPUT "${stage}/LIESMICH.txt" CONTENT "${utf8_bom}${text}" @ONLY NEWLINE_STYLE CRLF)
file(READ "${CMAKE_CURRENT_LIST_DIR}/../../../LICENSE" text)
file(CONFIGURE OUTPUT "${stage}/LICENSE.txt" CONTENT "${text}" @ONLY NEWLINE_STYLE CRLF)

file(GLOB_RECURSE files RELATIVE "${stage}" "${stage}/*")
list(SORT files)
file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip ${files}
  WORKING_DIRECTORY "${stage}" RESULT_VARIABLE failed)
file(REMOVE_RECURSE "${stage}")
if(failed)
  message(FATAL_ERROR "Could not pack ${SITE} into ${ZIP}")
endif()
