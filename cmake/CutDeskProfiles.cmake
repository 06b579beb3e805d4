# The shipped output profiles (resources/profile/*.xml), copied into a
# "Resources/profile" folder: the build's output folder's (tests find them
# there) and each editor's bundle's.
file(GLOB CUTDESK_PROFILE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/profile/*.xml)
set(CUTDESK_PROFILE_DIR ${CUTDESK_OUT_DIR}/Resources/profile)

# cutdesk_output_profiles(NAME target FOLDER dir): a target copying the
# profiles into dir on every build (when changed).
function(cutdesk_output_profiles)
  cmake_parse_arguments(P "" "NAME;FOLDER" "" ${ARGN})
  add_custom_target(${P_NAME} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${P_FOLDER}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CUTDESK_PROFILE_FILES} ${P_FOLDER}/
    DEPENDS ${CUTDESK_PROFILE_FILES}
    COMMENT "Copying the output profiles into ${P_FOLDER}"
    VERBATIM)
endfunction()
