# The default skin, generated from its description (resources/skin) by the
# skingen tool (tools/skingen).
set(CUTDESK_SKIN_DESCRIPTION ${CMAKE_SOURCE_DIR}/resources/skin)
# Where the build's output folder has it: tests and tools that run from the
# output folder find it as "Resources/skin" beside them.
set(CUTDESK_DEFAULT_SKIN_DIR ${CUTDESK_OUT_DIR}/Resources/skin)

# cutdesk_default_skin(NAME target FOLDER dir): generates the default skin
# into dir (a bundle's "Resources/skin") as part of the build, again whenever
# the description or the generator changes. The style's key is "default", so
# its description file is dir/default.xml.
function(cutdesk_default_skin)
  cmake_parse_arguments(S "" "NAME;FOLDER" "" ${ARGN})
  file(GLOB_RECURSE description CONFIGURE_DEPENDS ${CUTDESK_SKIN_DESCRIPTION}/*.xml)
  add_custom_command(OUTPUT ${S_FOLDER}/default.xml
    COMMAND skingen ${CUTDESK_SKIN_DESCRIPTION} ${S_FOLDER}
    DEPENDS skingen ${description}
    COMMENT "Generating the default skin in ${S_FOLDER}")
  add_custom_target(${S_NAME} ALL DEPENDS ${S_FOLDER}/default.xml)
endfunction()
