# Adds each listed folder that already has a CMakeLists.txt.
function(cutdesk_add_existing_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt, in sorted order.
function(cutdesk_add_all_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Widget tests want a private runtime folder; media tests share fixtures made
# once per run by the "media_fixtures" test.
set(CUTDESK_RUNTIME_DIR ${CMAKE_BINARY_DIR}/xdg-runtime)
file(MAKE_DIRECTORY ${CUTDESK_RUNTIME_DIR})
file(CHMOD ${CUTDESK_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(CUTDESK_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures)

# Umbrella target of the tests that also run in the sanitizer build.
if(NOT TARGET sanitize_tests)
  add_custom_target(sanitize_tests)
endif()

# cutdesk_gtest(NAME name SOURCES ... LIBS ... [LABELS ...] [RESOURCE_LOCK ...]
#               [FIXTURES ...] [ENV ...] [SANITIZE] [OWN_MAIN] [TIMEOUT s])
# One GoogleTest executable; every test case becomes its own CTest test, so the
# run is parallel and each case starts in a fresh process.
function(cutdesk_gtest)
  cmake_parse_arguments(T "SANITIZE;OWN_MAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;RESOURCE_LOCK;FIXTURES;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_OWN_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
  endif()
  set(labels ${T_LABELS})
  if(T_SANITIZE)
    list(APPEND labels sanitize)
    add_dependencies(sanitize_tests ${T_NAME})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  list(APPEND T_ENV "QT_QPA_PLATFORM=offscreen" "XDG_RUNTIME_DIR=${CUTDESK_RUNTIME_DIR}"
       "CUTDESK_FIXTURES=${CUTDESK_FIXTURE_DIR}")
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CUTDESK_OUT_DIR}
    DISCOVERY_MODE PRE_TEST
    TEST_LIST ${T_NAME}_TESTS)
  # gtest_discover_tests cannot pass list values (several labels, locks or
  # variables), so they are set on the discovered tests by a file CTest reads
  # after the discovered list.
  set(props "LABELS \"${labels}\" TIMEOUT ${T_TIMEOUT} ENVIRONMENT \"${T_ENV}\"")
  if(T_RESOURCE_LOCK)
    string(APPEND props " RESOURCE_LOCK \"${T_RESOURCE_LOCK}\"")
  endif()
  if(T_FIXTURES)
    string(APPEND props " FIXTURES_REQUIRED \"${T_FIXTURES}\"")
  endif()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_properties.cmake)
  file(WRITE ${file} "if(${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ${props})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
