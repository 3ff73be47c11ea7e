# The configure-time check that every folder under tests/ is registered, run by ctest as
# `cmake -DQV_SCRATCH=<folder> -P test_folder_check.cmake`. Each case lays out a tests folder in the
# scratch folder and configures it in a cmake of its own, since a failed check ends the script.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/test_programs.cmake)

if(DEFINED QV_CASE_FOLDER)
  set_property(GLOBAL APPEND PROPERTY QV_TEST_AREAS registered_area)
  qv_test_helper_folders(registered_helpers)
  qv_check_test_folders(${QV_CASE_FOLDER})
  return()
endif()

# <case> | <folders it holds> | <expected: "passes" or the folders the failure names>
set(cases
  "areas_and_helpers|registered_area,registered_helpers|passes"
  "a_folder_nobody_registered|registered_area,registered_helpers,forgotten_area|forgotten_area"
  "two_folders_nobody_registered|registered_area,forgotten_a,forgotten_b|forgotten_a,forgotten_b")

file(REMOVE_RECURSE ${QV_SCRATCH})
set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 folders)
  list(GET fields 2 expected)
  string(REPLACE "," ";" folders "${folders}")
  string(REPLACE "," ";" expected "${expected}")
  set(tests_folder ${QV_SCRATCH}/${name})
  foreach(folder ${folders})
    file(MAKE_DIRECTORY ${tests_folder}/${folder})
  endforeach()
  # A file beside the folders is no area.
  file(WRITE ${tests_folder}/CMakeLists.txt "")
  execute_process(COMMAND ${CMAKE_COMMAND} -DQV_CASE_FOLDER=${tests_folder} -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REPLACE "\n" " " errors "${errors}")
  if(expected STREQUAL "passes")
    if(NOT status EQUAL 0)
      string(APPEND failures "\n${name}: the check failed: ${errors}")
    endif()
    continue()
  endif()
  if(status EQUAL 0)
    string(APPEND failures "\n${name}: the check passed")
    continue()
  endif()
  string(REGEX MATCH "tests/CMakeLists.txt: +([a-z_;]+)" named "${errors}")
  if(NOT CMAKE_MATCH_1 STREQUAL expected)
    string(APPEND failures "\n${name}: the failure named \"${CMAKE_MATCH_1}\", not \"${expected}\": ${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${QV_SCRATCH})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
