# The shipped template catalogues (Template/EffectTemplate, TransitionTemplate
# and TextTemplate with their Config.xml, cell pictures and sample clips),
# rendered at build time by tools/templaterender into the build output's
# Resources, again whenever the tool or a module changes.
set(CUTDESK_TEMPLATE_DIR ${CUTDESK_OUT_DIR}/Resources/Template)

# cutdesk_template_catalogues(NAME target FOLDER dir): copies the rendered
# catalogues into dir (a bundle's "Resources/Template") as part of the build.
# The first call also sets up the rendering (target cutdesk_templates).
function(cutdesk_template_catalogues)
  cmake_parse_arguments(T "" "NAME;FOLDER" "" ${ARGN})
  if(NOT TARGET cutdesk_templates)
    add_custom_command(OUTPUT ${CUTDESK_TEMPLATE_DIR}/TextTemplate/Config.xml
      COMMAND ${CUTDESK_TOOL_RUN} $<TARGET_FILE:templaterender> ${CUTDESK_OUT_DIR}/Resources
      DEPENDS templaterender FxBank BlendBank
      COMMENT "Rendering the template catalogues into ${CUTDESK_TEMPLATE_DIR}")
    add_custom_target(cutdesk_templates ALL DEPENDS ${CUTDESK_TEMPLATE_DIR}/TextTemplate/Config.xml)
  endif()
  add_custom_target(${T_NAME} ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CUTDESK_TEMPLATE_DIR} ${T_FOLDER}
    COMMENT "Copying the template catalogues into ${T_FOLDER}")
  add_dependencies(${T_NAME} cutdesk_templates)
endfunction()
