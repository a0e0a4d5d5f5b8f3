# A component is a folder: every .cpp in it is built, so a new file needs no entry here.

include(GoogleTest)
find_program(XVFB_RUN xvfb-run)
set(EMPTY_SOURCE ${PROJECT_BINARY_DIR}/empty.cpp)
file(CONFIGURE OUTPUT ${EMPTY_SOURCE} CONTENT "")

function(veskar_sources result folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${EMPTY_SOURCE})
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(veskar_library name folder)
  veskar_sources(sources ${folder})
  add_library(${name} STATIC ${sources})
endfunction()

# Makes <component>_test_support from tests/support and <component>_tests from the rest of tests/.
function(veskar_tests component)
  cmake_parse_arguments(ARG "" "" USES ${ARGN})
  veskar_library(${component}_test_support ${component}/tests/support)
  target_link_libraries(${component}_test_support PUBLIC ${ARG_USES} GTest::gmock)

  veskar_sources(sources ${component}/tests)
  list(FILTER sources EXCLUDE REGEX "/tests/support/")
  add_executable(${component}_tests ${sources})
  target_link_libraries(${component}_tests PRIVATE ${component}_test_support GTest::gtest_main)
  gtest_discover_tests(${component}_tests TEST_FILTER "-Window*" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       NO_PRETTY_VALUES PROPERTIES LABELS ${component} TIMEOUT 600)

  # Suites named Window... need a display. They run one after another on a virtual one.
  if(component STREQUAL "client" AND XVFB_RUN)
    add_test(NAME Window COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x960x24 -noreset" $<TARGET_FILE:client_tests>
                                 --gtest_filter=Window*)
    set_tests_properties(Window PROPERTIES LABELS client TIMEOUT 1500 RUN_SERIAL ON)
  endif()
endfunction()
