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
    COMMAND ${CUTDESK_TOOL_RUN} $<TARGET_FILE:skingen> ${CUTDESK_SKIN_DESCRIPTION} ${S_FOLDER} ${S_FURTHER}
    DEPENDS skingen ${description}
    COMMENT "Generating the default skin in ${S_FOLDER}")
  add_custom_target(${S_NAME} ALL DEPENDS ${S_FOLDER}/default.xml)
endfunction()

# cutdesk_application_images(NAME target LIST file FOLDER dir): paints the
# images an application list file names (resources/images/*.xml) with the
# default description's shapes (style.xml, shapes/*.xml) into dir (a bundle's "Resources") as part of the
# build, again whenever the list, the shapes or the generator changes.
function(cutdesk_application_images)
  cmake_parse_arguments(S "" "NAME;LIST;FOLDER" "" ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${S_NAME}.stamp)
  file(GLOB shapes CONFIGURE_DEPENDS ${CUTDESK_SKIN_DESCRIPTION}/shapes/*.xml)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CUTDESK_TOOL_RUN} $<TARGET_FILE:skingen> --images ${CUTDESK_SKIN_DESCRIPTION} ${S_LIST} ${S_FOLDER}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS skingen ${S_LIST} ${CUTDESK_SKIN_DESCRIPTION}/style.xml ${shapes}
    COMMENT "Painting the images of ${S_LIST} into ${S_FOLDER}")
  add_custom_target(${S_NAME} ALL DEPENDS ${stamp})
endfunction()
