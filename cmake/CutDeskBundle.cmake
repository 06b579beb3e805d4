# Application bundles (CONVENTIONS.md, "Bundles on Linux"): a folder NAME.app
# holding the executable, the shared libraries and helper programs it needs
# beside it (found through the "$ORIGIN" run path every target has, and
# nothing else: no run path leads out of a bundle),
# "ProductInfo" beside it, and a "Resources" folder with the skin, the
# bundle copy of "Config.xml" and the other resources. The suite's bundle
# holds the editions' bundles:
#
#   CutDeskSuite.app/CutDeskSuite
#   CutDeskSuite.app/Suite/Pro/CutDesk.app/CutDesk
#   CutDeskSuite.app/Suite/Basic/CutDeskLite.app/CutDeskLite
#
# The build lays the bundles out in its output folder; nothing is installed,
# and nothing at run time writes into a bundle.
set(CUTDESK_SUITE_BUNDLE ${CUTDESK_OUT_DIR}/CutDeskSuite.app)

# cutdesk_bundle(TARGET exe FOLDER dir [LIBRARIES lib...] [PROGRAMS exe...]
#                [SKIN description-folder...] [RESOURCES file...]
#                [PRODUCT_TEXTS file])
# Makes dir the bundle of the executable target `exe`: the executable is
# built into it; the shared-library targets LIBRARIES and the executable
# targets PROGRAMS are copied beside it on every build (when changed), with
# the links a program's CUTDESK_LINKS property names;
# "ProductInfo" is written beside it; Resources/skin gets the default skin
# with the forms and pictures of the SKIN folders added; RESOURCES files
# are copied into Resources/; PRODUCT_TEXTS replaces the suite's product
# texts in "ProductInfo" (an edition's own name and pages). A target "<exe>_bundle" does the copying.
function(cutdesk_bundle)
  cmake_parse_arguments(B "" "TARGET;FOLDER;PRODUCT_TEXTS" "LIBRARIES;PROGRAMS;SKIN;RESOURCES" ${ARGN})
  if(NOT B_TARGET OR NOT B_FOLDER)
    message(FATAL_ERROR "cutdesk_bundle needs TARGET and FOLDER")
  endif()
  # The executable finds its libraries beside itself in the bundle, never in
  # the build's output folder above it, where anything may lie: it is built
  # with the run path a copied bundle has ("$ORIGIN" alone).
  set_target_properties(${B_TARGET} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${B_FOLDER} BUILD_WITH_INSTALL_RPATH ON)
  set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${B_FOLDER}/Resources)
  foreach(part IN LISTS B_LIBRARIES B_PROGRAMS)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${part}> ${B_FOLDER}/)
  endforeach()
  foreach(part IN LISTS B_PROGRAMS)
    get_target_property(links ${part} CUTDESK_LINKS)
    foreach(link IN LISTS links)
      if(link)
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE_NAME:${part}> ${B_FOLDER}/${link})
      endif()
    endforeach()
  endforeach()
  foreach(file IN LISTS B_RESOURCES)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${B_FOLDER}/Resources/)
  endforeach()
  add_custom_target(${B_TARGET}_bundle ALL ${commands}
    DEPENDS ${B_RESOURCES}
    COMMENT "Laying out ${B_FOLDER}"
    VERBATIM)
  foreach(part IN LISTS B_LIBRARIES B_PROGRAMS)
    add_dependencies(${B_TARGET}_bundle ${part})
  endforeach()
  add_dependencies(${B_TARGET} ${B_TARGET}_bundle)
  if(B_PRODUCT_TEXTS)
    cutdesk_product_info(NAME ${B_TARGET}_productinfo FOLDER ${B_FOLDER} TEXTS ${B_PRODUCT_TEXTS})
  else()
    cutdesk_product_info(NAME ${B_TARGET}_productinfo FOLDER ${B_FOLDER})
  endif()
  cutdesk_default_skin(NAME ${B_TARGET}_skin FOLDER ${B_FOLDER}/Resources/skin FURTHER ${B_SKIN})
  add_dependencies(${B_TARGET} ${B_TARGET}_productinfo ${B_TARGET}_skin)
endfunction()

# cutdesk_suite_edition(EDITION Pro|Basic TARGET exe [cutdesk_bundle's options])
# Lays out an editor's bundle in the suite's bundle:
# "CutDeskSuite.app/Suite/<EDITION>/<exe's output name>.app", with the
# shipped output profiles in its "Resources/profile". The editors'
# CMake files call it once their executable target exists, for example
#
#   cutdesk_suite_edition(EDITION Pro TARGET CutDesk
#     LIBRARIES CutEngine_mac FxBank BlendBank CaptionBank_mac VRXTemplateView
#     PROGRAMS ffdec ffenc
#     RESOURCES ${CMAKE_SOURCE_DIR}/resources/config/Config.xml)
function(cutdesk_suite_edition)
  cmake_parse_arguments(E "" "EDITION;TARGET" "" ${ARGN})
  if(NOT E_EDITION STREQUAL "Pro" AND NOT E_EDITION STREQUAL "Basic")
    message(FATAL_ERROR "cutdesk_suite_edition: EDITION is Pro or Basic, not \"${E_EDITION}\"")
  endif()
  get_target_property(name ${E_TARGET} OUTPUT_NAME)
  if(NOT name)
    set(name ${E_TARGET})
  endif()
  set(folder ${CUTDESK_SUITE_BUNDLE}/Suite/${E_EDITION}/${name}.app)
  cutdesk_bundle(TARGET ${E_TARGET} FOLDER ${folder} ${E_UNPARSED_ARGUMENTS})
  # Both editors export through the shipped output profiles.
  cutdesk_output_profiles(NAME ${E_TARGET}_profiles FOLDER ${folder}/Resources/profile)
  add_dependencies(${E_TARGET} ${E_TARGET}_profiles)
endfunction()
