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
# once per run by the "media_fixtures" test. The sanitizer builds name the
# suite's folder (CUTDESK_FIXTURE_DIR), so the fixtures made for its tests
# serve theirs too instead of being made twice more: they are the ffmpeg
# tool's files, the same whichever build reads them, and the script keeps
# files already made.
set(CUTDESK_RUNTIME_DIR ${CMAKE_BINARY_DIR}/xdg-runtime)
file(MAKE_DIRECTORY ${CUTDESK_RUNTIME_DIR})
file(CHMOD ${CUTDESK_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(CUTDESK_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures CACHE PATH "Folder of the media fixtures the tests read")
# Under it, each test's own folder for the fixed "/tmp/" files.
set(CUTDESK_TEST_TMP_DIR ${CMAKE_BINARY_DIR}/test-tmp)
file(MAKE_DIRECTORY ${CUTDESK_TEST_TMP_DIR})

# The environment entry that gives the test `name` its own temporary folder.
function(cutdesk_test_tmp_env name out)
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set(${out} "CUTDESK_TMP_DIR=${CUTDESK_TEST_TMP_DIR}/${folder}" PARENT_SCOPE)
endfunction()

# Umbrella target of the tests that also run in the sanitizer build.
if(NOT TARGET sanitize_tests)
  add_custom_target(sanitize_tests)
endif()
# And of those that run in the thread-sanitizer build, with the reports of
# uninstrumented system libraries suppressed.
if(NOT TARGET tsan_tests)
  add_custom_target(tsan_tests)
endif()
set(CUTDESK_TSAN_OPTIONS "suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp:second_deadlock_stack=1")

# cutdesk_gtest(NAME name SOURCES ... LIBS ... [LABELS ...] [RESOURCE_LOCK ...]
#               [FIXTURES ...] [ENV ...] [SANITIZE] [NO_TSAN] [OWN_MAIN] [TIMEOUT s]
#               [COST s] [CASE_COSTS regex=s ...])
# One GoogleTest executable; every test case becomes its own CTest test, so the
# run is parallel and each case starts in a fresh process. NO_TSAN leaves an
# engine or player executable out of the thread-sanitizer set (cases that
# measure outputs over many pictures through the same threads other cases
# run). COST is about the seconds of processor time its slowest cases take:
# CTest starts the costliest tests first once it has timed them in a build
# folder, but in a new one (every run on a new machine, and each sanitizer
# build's first) it knows no times and starts them in the order they are
# listed, so a long case listed late ran alone at the end of its set.
# CASE_COSTS gives the cases whose names match a regular expression their own
# cost (a case that waits out a limit of the engine, say).
function(cutdesk_gtest)
  cmake_parse_arguments(T "SANITIZE;NO_TSAN;OWN_MAIN" "NAME;TIMEOUT;COST"
                        "SOURCES;LIBS;LABELS;RESOURCE_LOCK;FIXTURES;ENV;CASE_COSTS" ${ARGN})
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
  # The sanitizer builds are unoptimised and instrumented: measured case by
  # case against the plain build, the address set's cases took up to 12
  # times as long (a median of 1.3), the thread set's up to 28 times (a
  # median of 2.3), the slowest being those that compose many pictures. A
  # bound allows for that on a busy machine too, within CUTDESK_SANITIZER_MAX_TIMEOUT.
  set(CUTDESK_SANITIZER_MAX_TIMEOUT 1800)
  if(CUTDESK_TSAN)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 10")
  elseif(CUTDESK_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 6")
  endif()
  if((CUTDESK_TSAN OR CUTDESK_SANITIZE) AND T_TIMEOUT GREATER CUTDESK_SANITIZER_MAX_TIMEOUT)
    set(T_TIMEOUT ${CUTDESK_SANITIZER_MAX_TIMEOUT})
  endif()
  list(APPEND T_ENV "QT_QPA_PLATFORM=offscreen" "XDG_RUNTIME_DIR=${CUTDESK_RUNTIME_DIR}"
       "CUTDESK_FIXTURES=${CUTDESK_FIXTURE_DIR}")
  if(CUTDESK_TSAN)
    # SDL's default sound driver is ALSA's, whose configuration opens and
    # closes libraries again and again; the thread sanitizer rereads every
    # loaded library on each, so without a sound card a preview's start took
    # minutes. A driver name SDL does not know fails at once, the same way no
    # sound card does (the player then runs its silent clock); the tests of
    # sound choose their own driver.
    list(APPEND T_ENV "TSAN_OPTIONS=${CUTDESK_TSAN_OPTIONS}" "CUTDESK_TEST_TIME_SCALE=4" "CUTDESK_TEST_REALTIME=0"
         "SDL_AUDIODRIVER=none")
  elseif(CUTDESK_SANITIZE)
    list(APPEND T_ENV "CUTDESK_TEST_TIME_SCALE=2")
  endif()
  # The engine's and the player's tests are the thread-sanitizer set.
  if(("engine" IN_LIST T_LABELS OR "player" IN_LIST T_LABELS) AND NOT T_NO_TSAN)
    add_dependencies(tsan_tests ${T_NAME})
  elseif(CUTDESK_TSAN)
    list(REMOVE_ITEM labels engine player)
  endif()
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CUTDESK_OUT_DIR}
    DISCOVERY_MODE PRE_TEST
    # Listing the cases starts the binary (Qt, FFmpeg, a sanitizer's runtime):
    # on a busy machine that takes longer than the default five seconds.
    DISCOVERY_TIMEOUT 120
    TEST_LIST ${T_NAME}_TESTS)
  # gtest_discover_tests cannot pass list values (several labels, locks or
  # variables), so they are set on the discovered tests by a file CTest reads
  # after the discovered list.
  set(props "LABELS \"${labels}\" TIMEOUT ${T_TIMEOUT}")
  if(T_RESOURCE_LOCK)
    string(APPEND props " RESOURCE_LOCK \"${T_RESOURCE_LOCK}\"")
  endif()
  if(T_COST)
    string(APPEND props " COST ${T_COST}")
  endif()
  if(T_FIXTURES)
    string(APPEND props " FIXTURES_REQUIRED \"${T_FIXTURES}\"")
  endif()
  set(case_costs "")
  foreach(pair IN LISTS T_CASE_COSTS)
    string(REGEX MATCH "^(.+)=([0-9.]+)$" matched "${pair}")
    if(NOT matched)
      message(FATAL_ERROR "cutdesk_gtest(${T_NAME}): CASE_COSTS takes regex=seconds, not \"${pair}\"")
    endif()
    string(APPEND case_costs "
    if(cutdesk_case MATCHES [=[${CMAKE_MATCH_1}]=])
      set_tests_properties(\"\${cutdesk_case}\" PROPERTIES COST ${CMAKE_MATCH_2})
    endif()")
  endforeach()
  # Each case also gets a temporary folder of its own for the fixed "/tmp/"
  # files (the engine's logs, the probe's default thumbnail), so cases run
  # side by side without sharing them. A long case name (parameters printed
  # whole) is cut and made unique by its hash, within a file name's limit.
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_properties.cmake)
  file(WRITE ${file} "if(${T_NAME}_TESTS)
  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ${props})
  foreach(cutdesk_case IN LISTS ${T_NAME}_TESTS)
    string(MAKE_C_IDENTIFIER \"\${cutdesk_case}\" cutdesk_folder)
    string(LENGTH \"\${cutdesk_folder}\" cutdesk_length)
    if(cutdesk_length GREATER 100)
      string(MD5 cutdesk_hash \"\${cutdesk_case}\")
      string(SUBSTRING \"\${cutdesk_folder}\" 0 80 cutdesk_folder)
      string(SUBSTRING \"\${cutdesk_hash}\" 0 12 cutdesk_hash)
      set(cutdesk_folder \"\${cutdesk_folder}_\${cutdesk_hash}\")
    endif()
    set_tests_properties(\"\${cutdesk_case}\" PROPERTIES ENVIRONMENT
                         \"${T_ENV};CUTDESK_TMP_DIR=${CUTDESK_TEST_TMP_DIR}/\${cutdesk_folder}\")${case_costs}
  endforeach()
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# cutdesk_dependency_report(OUTPUT file FOLDERS folder...)
# Writes what the targets defined under each folder (relative to the source
# tree) are made of: for every target they reach through linking, sources and
# object libraries, one line "folder<TAB>target<TAB>reached<TAB>path" for the
# reached target's source folder, each of its include folders and each of its
# source files. Imported targets are left out. Call it deferred to the end of
# the top directory, when every target is complete.
function(cutdesk_dependency_report)
  cmake_parse_arguments(R "" "OUTPUT" "FOLDERS" ${ARGN})
  get_property(dirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(report "")
  foreach(dir IN LISTS dirs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    set(owner "")
    foreach(folder IN LISTS R_FOLDERS)
      if(rel STREQUAL folder OR rel MATCHES "^${folder}/")
        set(owner ${rel})
      endif()
    endforeach()
    if(NOT owner)
      continue()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      _cutdesk_reached_targets(${target} reached)
      foreach(t IN LISTS reached)
        _cutdesk_target_paths(${t} paths)
        foreach(path IN LISTS paths)
          string(APPEND report "${owner}\t${target}\t${t}\t${path}\n")
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  file(WRITE ${R_OUTPUT} "${report}")
endfunction()

# The name inside a link or source entry's generator expression
# ($<LINK_ONLY:x>, $<LINK_LIBRARY:WHOLE_ARCHIVE,x>, $<TARGET_OBJECTS:x>).
function(_cutdesk_entry_name entry out)
  string(REGEX REPLACE "^\\$<[A-Z_]+:([^>]*,)?([^,>]+)>$" "\\2" name "${entry}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# `target` and every non-imported target it reaches through its link
# libraries, their interface link libraries and the object libraries among
# its sources.
function(_cutdesk_reached_targets target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen)
      continue()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND seen ${t})
    set(entries "")
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES SOURCES)
      get_target_property(values ${t} ${prop})
      if(values)
        list(APPEND entries ${values})
      endif()
    endforeach()
    foreach(entry IN LISTS entries)
      _cutdesk_entry_name("${entry}" name)
      if(TARGET "${name}")
        get_target_property(aliased ${name} ALIASED_TARGET)
        if(aliased)
          set(name ${aliased})
        endif()
        list(APPEND queue ${name})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# A target's source folder, include folders and source files, as absolute
# paths.
function(_cutdesk_target_paths target out)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(paths ${source_dir})
  foreach(prop INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES SOURCES)
    get_target_property(values ${target} ${prop})
    if(NOT values)
      continue()
    endif()
    foreach(value IN LISTS values)
      if(value MATCHES "^\\$<TARGET_OBJECTS:")
        continue()
      endif()
      _cutdesk_entry_name("${value}" value)
      get_filename_component(value "${value}" ABSOLUTE BASE_DIR ${source_dir})
      list(APPEND paths ${value})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES paths)
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# cutdesk_exports(target map): links the shared library `target` with the
# linker version script `map`, which names what the library exports; every
# other symbol is made local when it is linked. Visibility settings alone do
# not do it: the compiler exports the dispatchers of functions with clones
# (target_clones) whatever their visibility, and another library loaded into
# the same process would then have its calls bound to this one's copy.
function(cutdesk_exports target map)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# cutdesk_without_tsan(source...): compiles the sources without ThreadSanitizer
# in a CUTDESK_TSAN build. For sources with function clones, whose instrumented
# resolvers would run before the sanitizer's runtime is ready.
function(cutdesk_without_tsan)
  if(CUTDESK_TSAN)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES COMPILE_OPTIONS "-fno-sanitize=thread")
  endif()
endfunction()

# cutdesk_xvfb_display(var): the first display number of a test's own range,
# for "xvfb-run -a -n <number>". Each test under Xvfb gets its own range of ten
# numbers, and each build folder its own block of ranges, so that tests run in
# parallel, and two builds tested at once, never race for one display
# (xvfb-run -a alone starts every search at the same number).
function(cutdesk_xvfb_display var)
  get_property(index GLOBAL PROPERTY CUTDESK_XVFB_COUNT)
  if(NOT index)
    set(index 0)
  endif()
  math(EXPR next "${index} + 1")
  set_property(GLOBAL PROPERTY CUTDESK_XVFB_COUNT ${next})
  string(MD5 folder_hash "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${folder_hash}" 0 2 folder_byte)
  math(EXPR display "1000 + 0x${folder_byte} * 200 + ${index} * 10")
  set(${var} ${display} PARENT_SCOPE)
endfunction()

# cutdesk_e2e_test(NAME name SCRIPT file.py [ARGS ...] [DEPENDS target...]
#                  [LABELS ...] [TIMEOUT s] [FIXTURES media] [LANE basic|pro ...])
# An end-to-end test: the Python script runs in Debian's /usr/bin/python3
# under "xvfb-run dbus-run-session" with an accessibility bus
# (tests/e2e/run-e2e.sh), with the driver module tests/e2e/cutdesk_e2e.py on
# its path and its screenshots in <build>/e2e/<name>. Labelled "e2e". The
# script gets ARGS (generator expressions allowed: $<TARGET_FILE:...>). With
# FIXTURES media it runs after the media fixtures are made and finds them in
# CUTDESK_FIXTURES.
# The X server never resets: by default it resets when its last client
# leaves, and an editor connecting while the accessibility bus launcher's
# connection closes could find it resetting ("could not connect to display").
# LANE marks a long scenario of one editor (an editor with its decoders,
# exports and many accessibility round trips). The scenarios of one editor
# share its settings and cache folders, so they run one at a time through that
# editor's resource lock; the two editors' lanes run beside each other. A
# scenario that drives both editors names both lanes. Each counts for two
# processors.
function(cutdesk_e2e_test)
  cmake_parse_arguments(E "" "NAME;SCRIPT;TIMEOUT" "ARGS;LABELS;FIXTURES;LANE" ${ARGN})
  if(NOT E_TIMEOUT)
    set(E_TIMEOUT 90)
  endif()
  cutdesk_xvfb_display(display)
  cutdesk_test_tmp_env(${E_NAME} tmp_env)
  set(out ${CMAKE_BINARY_DIR}/e2e)
  add_test(NAME ${E_NAME}
    COMMAND xvfb-run -a -n ${display} -s "-screen 0 1280x800x24 -noreset" dbus-run-session --
            bash ${CMAKE_SOURCE_DIR}/tests/e2e/run-e2e.sh /usr/bin/python3 ${E_SCRIPT} ${E_ARGS}
    WORKING_DIRECTORY ${CUTDESK_OUT_DIR})
  set_tests_properties(${E_NAME} PROPERTIES
    LABELS "e2e;${E_LABELS}"
    TIMEOUT ${E_TIMEOUT}
    ENVIRONMENT "PYTHONPATH=${CMAKE_SOURCE_DIR}/tests/e2e;CUTDESK_E2E_OUT=${out};QT_QPA_PLATFORM=xcb;CUTDESK_FIXTURES=${CUTDESK_FIXTURE_DIR};${tmp_env}")
  if(E_FIXTURES)
    set_tests_properties(${E_NAME} PROPERTIES FIXTURES_REQUIRED "${E_FIXTURES}")
  endif()
  if(E_LANE)
    list(TRANSFORM E_LANE PREPEND e2e_lane_)
    set_tests_properties(${E_NAME} PROPERTIES RESOURCE_LOCK "${E_LANE}" PROCESSORS 2)
  endif()
endfunction()
