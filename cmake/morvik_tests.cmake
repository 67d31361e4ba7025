# How the GoogleTest programs become CTest tests, and precompiled headers.

option(MORVIK_SHARDED_TESTS
       "Run each test program as a few processes that share its tests, not one process per test"
       OFF)
# Two cores each run two shards in turn: a slow shard does not leave a core idle for long.
set(MORVIK_TEST_SHARDS 4)

include(GoogleTest)

# The tests of a GoogleTest program: one CTest test per test case, so that `ctest -R` picks
# single tests; with MORVIK_SHARDED_TESTS (the sanitizer build, where starting a process per
# test costs more than the tests themselves) MORVIK_TEST_SHARDS processes, each running a share.
#   morvik_gtest_tests(TARGET [ENVIRONMENT VAR=VALUE...] [LABELS LABEL...])
function(morvik_gtest_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT;LABELS")
  if(MORVIK_SHARDED_TESTS)
    math(EXPR last "${MORVIK_TEST_SHARDS} - 1")
    foreach(index RANGE ${last})
      set(name ${target}.shard${index})
      add_test(NAME ${name} COMMAND ${target} --gtest_brief=1)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${MORVIK_TEST_SHARDS};GTEST_SHARD_INDEX=${index};${arg_ENVIRONMENT}")
      if(arg_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
      endif()
    endforeach()
  else()
    set(properties)
    if(arg_ENVIRONMENT)
      list(APPEND properties ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
    if(arg_LABELS)
      list(APPEND properties LABELS "${arg_LABELS}")
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  endif()
endfunction()

# Headers that cost a file more time than its own code, compiled once per target.
#   morvik_precompile_headers(TARGET HEADER...)
# GCC 12 loses track of which code of a precompiled header is a system header's: the false
# array-bounds and string-overflow findings of libstdc++'s inlined string copies, which it keeps
# quiet in system headers otherwise, would then stop the build with warnings as errors.
function(morvik_precompile_headers target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                             -Wno-restrict)
  endif()
endfunction()

set(MORVIK_TEST_PRECOMPILED_HEADERS <gtest/gtest.h> <string> <vector> <optional> <filesystem>)
