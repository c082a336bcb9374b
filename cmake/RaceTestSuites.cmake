# Read by ctest before it runs anything (see race_add_test_suites): adds one test per gtest
# suite of RACE_TEST_EXECUTABLE, each running that suite's tests in one process.
get_filename_component(race_test_target "${RACE_TEST_EXECUTABLE}" NAME)

if(NOT EXISTS "${RACE_TEST_EXECUTABLE}")
  # ctest reports the missing executable as this entry's failure.
  add_test("${race_test_target}_NOT_BUILT" "${RACE_TEST_EXECUTABLE}")
  return()
endif()

execute_process(COMMAND "${RACE_TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${RACE_TEST_WORKING_DIRECTORY}"
                OUTPUT_VARIABLE race_test_listing ERROR_VARIABLE race_test_listing
                RESULT_VARIABLE race_test_result)
if(NOT race_test_result EQUAL 0)
  # The same listing as a test, so ctest fails and prints what the executable said.
  add_test("${race_test_target}_LISTING" "${RACE_TEST_EXECUTABLE}" --gtest_list_tests)
  set_tests_properties("${race_test_target}_LISTING" PROPERTIES
                       WORKING_DIRECTORY "${RACE_TEST_WORKING_DIRECTORY}")
  return()
endif()

# Suites stand at the start of a line and end in a dot ("Routes/AutoplayMatchTest."),
# perhaps followed by "  # TypeParam = ..."; their tests are indented below them.
string(REPLACE ";" "\\;" race_test_listing "${race_test_listing}")
string(REPLACE "\n" ";" race_test_lines "${race_test_listing}")
foreach(line IN LISTS race_test_lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    # The whole log, not --gtest_brief: after a crash its last "[ RUN      ]" names the test.
    add_test("${suite}" "${RACE_TEST_EXECUTABLE}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES WORKING_DIRECTORY "${RACE_TEST_WORKING_DIRECTORY}")
  endif()
endforeach()
