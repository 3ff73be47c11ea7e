# Test programs and their areas. An area is a folder under tests/ with the tests of one behaviour;
# ctest names each test after its folder and runs it in a process of its own
# (`<program> --area=<folder>`), since a core description and a hook's start-up are cached per
# process. Areas that need the same program (the same resources, the same file name) share one, so
# that a change to the module relinks a handful of programs instead of one per folder.
# build/test-areas.txt lists each area's program.

# qv_test_program(<program> [LIBS <library>...]): a program that areas are added to.
function(qv_test_program program)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  add_executable(${program})
  target_link_libraries(${program} PRIVATE qv_test_support ${P_LIBS})
  # The test framework's header and the standard library's are most of what each test file
  # compiles: parsed once per program.
  target_precompile_headers(${program} PRIVATE <gtest/gtest.h> <vector> <string> <cstring> <cstdint>
    <memory> <optional> <functional> <thread> <array>)
  set_property(GLOBAL APPEND PROPERTY QV_TEST_PROGRAMS ${program})
endfunction()

# qv_test_area(<program> <folder>): the folder's sources built into the program, run as ctest <folder>.
function(qv_test_area program folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "tests/${folder} has no sources to build into ${program}")
  endif()
  target_sources(${program} PRIVATE ${sources})
  set_property(TARGET ${program} APPEND PROPERTY QV_TEST_AREAS ${folder})
  add_test(NAME ${folder} COMMAND ${program} --area=${folder}
    "--program-areas=$<JOIN:$<TARGET_PROPERTY:${program},QV_TEST_AREAS>,,>")
  set_tests_properties(${folder} PROPERTIES TIMEOUT 600 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_property(GLOBAL APPEND PROPERTY QV_TEST_AREAS ${folder})
  set_property(GLOBAL APPEND_STRING PROPERTY QV_TEST_AREA_LIST "${folder} ${program}\n")
endfunction()

# qv_test(<folder> [LIBS <library>...]): an area with a program of its own, <folder>_tests.
function(qv_test folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  qv_test_program(${folder}_tests LIBS ${T_LIBS})
  qv_test_area(${folder}_tests ${folder})
endfunction()

# qv_script_test(<folder> <command>...): an area whose test is a script run on the Linux side.
function(qv_script_test folder)
  add_test(NAME ${folder} COMMAND ${ARGN})
  set_tests_properties(${folder} PROPERTIES TIMEOUT 600)
  set_property(GLOBAL APPEND PROPERTY QV_TEST_AREAS ${folder})
endfunction()

function(qv_test_helper_folders)
  set_property(GLOBAL APPEND PROPERTY QV_TEST_HELPER_FOLDERS ${ARGN})
endfunction()

# qv_check_test_folders(<folder>): every folder in it is an area or a helper folder; a new folder
# nobody registered would otherwise never be built nor run.
function(qv_check_test_folders tests_folder)
  get_property(areas GLOBAL PROPERTY QV_TEST_AREAS)
  get_property(helpers GLOBAL PROPERTY QV_TEST_HELPER_FOLDERS)
  # A new folder re-runs the configuration at the next build, and so meets this check.
  set(rerun_on_change CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)  # the check's own test: no build to re-run
    set(rerun_on_change "")
  endif()
  file(GLOB entries ${rerun_on_change} LIST_DIRECTORIES true ${tests_folder}/*)
  set(unregistered "")
  foreach(entry ${entries})
    get_filename_component(folder ${entry} NAME)
    if(IS_DIRECTORY ${entry} AND NOT folder IN_LIST areas AND NOT folder IN_LIST helpers)
      list(APPEND unregistered ${folder})
    endif()
  endforeach()
  if(unregistered)
    message(FATAL_ERROR "tests/: folders neither run as an area nor named as helpers in "
      "tests/CMakeLists.txt: ${unregistered}")
  endif()
endfunction()

function(qv_write_test_area_list)
  get_property(area_list GLOBAL PROPERTY QV_TEST_AREA_LIST)
  file(WRITE ${CMAKE_BINARY_DIR}/test-areas.txt "${area_list}")
endfunction()
