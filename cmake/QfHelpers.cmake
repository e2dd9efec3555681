# Collects the sources of one folder tree (new files are picked up on the next build).
function(qf_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

include(GoogleTest)
find_package(GTest REQUIRED)

# One test executable for a folder of tests; every test case gets a timeout.
function(qf_add_test_exe name)
  cmake_parse_arguments(ARG "SERVER" "TIMEOUT" "DIRS;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  qf_glob_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qf_test_support GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    QF_DEVSERVER_BIN="$<TARGET_FILE:quillfen-devserver>"
    QF_CLIENT_BIN="$<TARGET_FILE:quillfen>"
    QF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(ARG_SERVER)
    # Tests that talk to the devserver or run the client need both built first.
    add_dependencies(${name} quillfen-devserver quillfen)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()
