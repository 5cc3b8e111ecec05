# Build helpers shared by every folder: warnings, sanitizers, one library per
# subsystem folder, test, benchmark and fuzz executables.

set(HG_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Clang 14 takes a constant read only inside a lambda for an unused one.
  list(APPEND HG_WARNINGS -Wno-unused-const-variable)
endif()

add_library(hg_options INTERFACE)
target_compile_options(hg_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:${HG_WARNINGS}>)
target_include_directories(hg_options INTERFACE ${PROJECT_SOURCE_DIR})
# lld links the big test programs several times faster than the default linker.
find_program(HG_LLD ld.lld)
if(HG_LLD)
  target_link_options(hg_options INTERFACE -fuse-ld=lld)
endif()
# The sanitizer build is also the fuzz build: its objects carry libFuzzer's
# coverage hooks, the tests link without libFuzzer's entry and the fuzz
# targets with it. Every report ends the program, whoever starts it and
# whatever UBSAN_OPTIONS says, so no run can print one and pass.
if(HG_FUZZ AND NOT HG_SANITIZE)
  message(FATAL_ERROR "HG_FUZZ builds on the sanitizer build: set HG_SANITIZE too")
endif()
if(HG_SANITIZE)
  target_compile_options(hg_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(hg_options INTERFACE -fsanitize=address,undefined)
endif()
if(HG_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HG_FUZZ needs clang (libFuzzer)")
  endif()
  target_compile_options(hg_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Unity builds: a target's sources are compiled HG_UNITY_BATCH at a time, each
# batch one generated file that includes them by their path under the source
# tree. Parsing the same headers once per batch instead of once per file made
# the build several times faster. The generated files name no absolute path,
# so ccache hits across clones in other folders, as it does for the sources
# themselves (CMake's own unity files name absolute paths). A batch size of 1
# compiles every file alone; 0 puts each target in one file, which shows
# every file-local name two of its files share (they must not: a new file
# moves the batches' edges). A file with compile options of its own is
# compiled alone.
set(HG_UNITY_BATCH 8 CACHE STRING "Sources per unity batch (1: no unity build, 0: one batch per target)")
set(HG_UNITY_TARGETS ".*" CACHE STRING "A regular expression: only the targets it matches are built in batches")

function(hg_unity_sources target out_var)
  set(alone "")
  set(batched "")
  foreach(src ${ARGN})
    get_source_file_property(own_options ${src} COMPILE_OPTIONS)
    if(NOT src MATCHES "\\.cpp$" OR own_options)
      list(APPEND alone ${src})
    else()
      list(APPEND batched ${src})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(HG_UNITY_BATCH EQUAL 1 OR count LESS 2 OR NOT target MATCHES "${HG_UNITY_TARGETS}")
    set(${out_var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(size ${HG_UNITY_BATCH})
  if(size EQUAL 0)
    set(size ${count})
  endif()
  list(SORT batched)
  set(generated "")
  set(content "")
  set(in_batch 0)
  set(index 0)
  foreach(src ${batched})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${src})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL size)
      set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "// Generated: one unity batch of ${target}.\n${content}" @ONLY)
      list(APPEND generated ${file})
      math(EXPR index "${index} + 1")
      set(content "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "// Generated: one unity batch of ${target}.\n${content}" @ONLY)
    list(APPEND generated ${file})
  endif()
  # The sources stay in the target, for the depfiles and editors, uncompiled.
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  set(${out_var} ${generated} ${batched} ${alone} PARENT_SCOPE)
endfunction()

# Every game library, for the tools and tests that need the whole game.
add_library(hg_game_all INTERFACE)

# hg_add_subsystem(<folder> <target> [DEPS <targets>...])
# The folder's sources (every .cpp below it, except tool entry points named
# main.cpp) make one static library. A folder that does not exist yet, or has
# no sources yet, makes an empty interface library so dependants still link.
function(hg_add_subsystem folder target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/${folder})
  set(sources "")
  if(EXISTS ${dir})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  endif()
  if(sources)
    hg_unity_sources(${target} sources ${sources})
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC hg_options ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE hg_options ${ARG_DEPS})
  endif()
  if(NOT target STREQUAL "hg_tools")
    target_link_libraries(hg_game_all INTERFACE ${target})
  endif()
endfunction()

# hg_add_test_folder(<folder-under-tests> [PER_TEST]): every .cpp in the folder
# makes one GoogleTest executable. The entry comes from tests/support (it sets
# the environment the tests expect). CTest runs the executable as one test:
# most tests take milliseconds, and a process of its own for each cost more
# than the tests themselves, above all under the sanitizers. PER_TEST
# registers it test by test instead, for folders of long tests that CTest then
# spreads over the cores.
function(hg_add_test_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PER_TEST" "" "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name ${folder})
  hg_unity_sources(test_${name} sources ${sources})
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE hg_testsupport hg_tools hg_game_all GTest::gtest GTest::gmock)
  # The tests' own code is thin and its time is spent in the game's code:
  # optimised, the test macros made these the slowest files of the whole
  # build. Without the sanitizers no one reads their debug information
  # (a failure names its file and line by itself).
  target_compile_options(test_${name} PRIVATE -O0 $<$<NOT:$<BOOL:${HG_SANITIZE}>>:-g0>)
  target_compile_definitions(test_${name} PRIVATE $<$<BOOL:${HG_SANITIZE}>:HG_SANITIZED_BUILD=1>)
  # Parsing GoogleTest took a third of each test file's compile: the first
  # test program precompiles it and the others reuse that header, all test
  # programs being built with the same options. GCC only: clang's header
  # holds the build folder's path, so ccache would miss every test file in
  # a fresh clone (CI's), which costs more than the header saves.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    get_property(pch_donor GLOBAL PROPERTY HG_TEST_PCH_DONOR)
    if(pch_donor)
      target_precompile_headers(test_${name} REUSE_FROM ${pch_donor})
    else()
      target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
      set_property(GLOBAL PROPERTY HG_TEST_PCH_DONOR test_${name})
    endif()
  endif()
  if(arg_PER_TEST)
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "HOURGLASS_HEADLESS=1")
  else()
    add_test(NAME test_${name} COMMAND test_${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(test_${name} PROPERTIES ENVIRONMENT "HOURGLASS_HEADLESS=1")
  endif()
endfunction()
