# kormak_test(<name> LABEL <label> SOURCES <files...> [LIBRARIES <libraries...>] [TIMEOUT <s>]):
# a GoogleTest program whose every test carries <label>, so that `ctest -L <label>` picks a kind:
#   unit    fast, in process or with the built binary, nothing from outside
#   tmux    a real terminal in a tmux session
#   dosbox  DOSBox (and nasm) as the outside check of DOS behaviour
#   fault   injected and real faults, hostile input, every stamp word
function(kormak_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "" "LABEL;TIMEOUT" "SOURCES;LIBRARIES")
  if(NOT test_LABEL MATCHES "^(unit|tmux|dosbox|fault)$")
    message(FATAL_ERROR "kormak_test(${name}): LABEL is one of unit, tmux, dosbox, fault")
  endif()
  add_executable(${name} ${test_SOURCES})
  target_link_libraries(${name} PRIVATE ${test_LIBRARIES} kormak_check_headers GTest::gtest_main)
  # g++ 12 at -O3 takes "text" + std::to_string(n), which tests build names with, for an
  # overlapping copy (GCC bug 105651).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-restrict)
  endif()
  set(properties LABELS ${test_LABEL})
  if(test_TIMEOUT)
    list(APPEND properties TIMEOUT ${test_TIMEOUT})
  endif()
  # Parameterised tests are named by their gtest names (a case's name, else its index), never
  # by the printed value: a struct's raw bytes would name the test differently in every build.
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES ${properties})
endfunction()
