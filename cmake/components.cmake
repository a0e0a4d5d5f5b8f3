# A component is a folder: every .cpp in it is built, so a new file needs no entry here.

include(GoogleTest)
find_program(XVFB_RUN xvfb-run)

# Instantiating the battle's records costs several seconds in every file that sees them, far more than the file's own
# code. Compiling a folder as one file pays that once; in return, private names must be unique within a folder.
option(VESKAR_JOIN_FOLDERS "Compile each source folder as one translation unit" ON)

# The sources under `folder`, apart from those that match the optional third argument.
function(veskar_sources result folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${folder}/*.cpp)
  if(ARGN)
    list(FILTER sources EXCLUDE REGEX ${ARGN})
  endif()
  if(VESKAR_JOIN_FOLDERS)
    set(groups)
    foreach(source IN LISTS sources)
      cmake_path(GET source PARENT_PATH group)
      list(APPEND groups ${group})
      string(APPEND includes_${group} "#include \"${source}\"\n")
    endforeach()
    list(REMOVE_DUPLICATES groups)
    set(sources)
    foreach(group IN LISTS groups)
      file(CONFIGURE OUTPUT joined/${group}.cpp CONTENT "${includes_${group}}")
      list(APPEND sources ${PROJECT_BINARY_DIR}/joined/${group}.cpp)
    endforeach()
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(veskar_library name folder)
  veskar_sources(sources ${folder} "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
endfunction()

# Makes <component>_test_support from tests/support and <component>_tests from the rest of tests/.
function(veskar_tests component)
  cmake_parse_arguments(ARG "" "" USES ${ARGN})
  if(EXISTS ${PROJECT_SOURCE_DIR}/${component}/tests/support)
    veskar_library(${component}_test_support ${component}/tests/support)
    target_link_libraries(${component}_test_support PUBLIC ${ARG_USES} GTest::gmock)
  else()
    add_library(${component}_test_support INTERFACE)
    target_link_libraries(${component}_test_support INTERFACE ${ARG_USES} GTest::gmock)
  endif()

  veskar_sources(sources ${component}/tests "/tests/support/")
  add_executable(${component}_tests ${sources})
  target_link_libraries(${component}_tests PRIVATE ${component}_test_support GTest::gtest_main)
  gtest_discover_tests(${component}_tests TEST_FILTER "-Window*" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       NO_PRETTY_VALUES PROPERTIES LABELS ${component} TIMEOUT 600)

  # Suites named Window... need a display. They run one after another on a virtual one.
  if(component STREQUAL "client" AND XVFB_RUN)
    add_test(NAME Window COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x960x24 -noreset" $<TARGET_FILE:client_tests>
                                 --gtest_filter=Window*)
    # Mesa's driver leaks, and is unloaded before a suppression could name it.
    set_tests_properties(Window PROPERTIES LABELS client TIMEOUT 1500 RUN_SERIAL ON
                                           ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
  endif()
endfunction()
