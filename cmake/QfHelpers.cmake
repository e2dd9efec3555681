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

# Test time-outs are an idle machine's figures times this.
set(QF_TEST_TIMEOUT_STRETCH 5 CACHE STRING "How many times the idle machine's test time-outs a run allows")

# What the test executables' precompiled headers hold.
set(QF_TEST_PCH_HEADERS <gtest/gtest.h> <nlohmann/json.hpp> <string> <vector> <functional> <memory>)

# The compile settings of the test code, alike in every test executable and in the target whose
# precompiled header they share (a header is only taken under the flags it was made with).
function(qf_test_compile_settings name)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  target_compile_definitions(${name} PRIVATE
    QF_DEVSERVER_BIN="$<TARGET_FILE:quillfen-devserver>"
    QF_CLIENT_BIN="$<TARGET_FILE:quillfen>"
    QF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# The shared precompiled header of the test executables on the game library.
function(qf_add_test_pch)
  add_library(qf_test_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/support/pch/shared_pch.cpp)
  target_link_libraries(qf_test_pch PRIVATE qf_game qf_test_support GTest::gtest)
  target_precompile_headers(qf_test_pch PRIVATE ${QF_TEST_PCH_HEADERS})
  qf_test_compile_settings(qf_test_pch)
endfunction()

# One test executable for a folder of tests; every test case gets a timeout. COST orders a run
# that has no timings yet (a fresh build tree): the long walks start first instead of last.
function(qf_add_test_exe name)
  cmake_parse_arguments(ARG "SERVER" "TIMEOUT;COST" "DIRS;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # The time-out only ends a hung test. On a machine running twice as many processes as it has
  # cores, beside the other tests, a test runs several times slower than alone, and that is no
  # hang: the figures above are an idle machine's, stretched here.
  math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${QF_TEST_TIMEOUT_STRETCH}")
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  qf_glob_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qf_test_support GTest::gtest)
  # Test files are many and heavy on templates: one precompiled header for the common part,
  # and in the plain build lighter optimisation and line tables only for the test code itself
  # (the code under test keeps its own flags). The executables on the game library share one
  # (qf_test_pch): a header of their own was some 130 MB apiece, half of a build tree's size.
  # The platform layer's tests are built without the game library's flags.
  if(ARG_LIBS MATCHES "^qf_platform_")
    target_precompile_headers(${name} PRIVATE ${QF_TEST_PCH_HEADERS})
  else()
    target_precompile_headers(${name} REUSE_FROM qf_test_pch)
  endif()
  qf_test_compile_settings(${name})
  if(ARG_SERVER)
    # Tests that talk to the devserver or run the client need both built first.
    add_dependencies(${name} quillfen-devserver quillfen)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_COST}
    DISCOVERY_TIMEOUT 60)
endfunction()

# Compiles text files into a library: qf_embed_text(target function header files...) generates
# a source defining `std::span<const qf::EmbeddedText> function()` (function may be qualified,
# e.g. qf::catalogue::embeddedCatalogueFiles; the header declares it) and adds it to target.
# Editing a listed file regenerates the source; adding a file needs a re-configure, which the
# CONFIGURE_DEPENDS glob of the caller triggers.
function(qf_embed_text target func header)
  string(REPLACE "::" "_" stem "${func}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${stem}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFUNC=${func} -DHEADER=${header} "-DFILES=${ARGN}"
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${ARGN} ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding text files for ${func}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  # Each generated source names its texts kText0, kText1, …: they cannot share a unity file.
  set_source_files_properties(${out} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
