# Embeds files into a library as byte arrays, looked up by their file name (embeddedFile("varnholt.rc"),
# declared in resources/embedded_files.h).
# The generated source is rebuilt whenever one of the files changes.
set(VARNHOLT_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedFiles.cmake")

function(varnholt_embed target)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DFILES=${ARGN}" -P "${VARNHOLT_EMBED_SCRIPT}"
    DEPENDS ${ARGN} "${VARNHOLT_EMBED_SCRIPT}"
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
