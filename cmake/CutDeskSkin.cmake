# The default skin, generated from its description (resources/skin) by the
# skingen tool (tools/skingen).
set(CUTDESK_SKIN_DESCRIPTION ${CMAKE_SOURCE_DIR}/resources/skin)
# Where the build's output folder has it: tests and tools that run from the
# output folder find it as "Resources/skin" beside them.
set(CUTDESK_DEFAULT_SKIN_DIR ${CUTDESK_OUT_DIR}/Resources/skin)

# cutdesk_default_skin(NAME target FOLDER dir [FURTHER description-folder...]):
# generates the default skin into dir (a bundle's "Resources/skin") as part
# of the build, again whenever the description or the generator changes.
# The style's key is "default", so its description file is dir/default.xml.
# FURTHER names description folders of one application (their forms/ and
# pictures/) added to the shared ones.
function(cutdesk_default_skin)
  cmake_parse_arguments(S "" "NAME;FOLDER" "FURTHER" ${ARGN})
  set(description "")
  foreach(folder IN ITEMS ${CUTDESK_SKIN_DESCRIPTION} ${S_FURTHER})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.xml)
    list(APPEND description ${files})
  endforeach()
  list(REMOVE_DUPLICATES description)
  add_custom_command(OUTPUT ${S_FOLDER}/default.xml
    COMMAND skingen ${CUTDESK_SKIN_DESCRIPTION} ${S_FOLDER} ${S_FURTHER}
    DEPENDS skingen ${description}
    COMMENT "Generating the default skin in ${S_FOLDER}")
  add_custom_target(${S_NAME} ALL DEPENDS ${S_FOLDER}/default.xml)
endfunction()
