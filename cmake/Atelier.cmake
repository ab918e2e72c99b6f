# Build rules shared by the seven programs.

# The programs are listed in programs.txt, which the scripts read too: the
# first word of every line that is not a comment.
set(ATELIER_PROGRAM_LIST ${CMAKE_CURRENT_LIST_DIR}/../programs.txt)
file(STRINGS ${ATELIER_PROGRAM_LIST} atelier_program_lines REGEX "^[A-Za-z0-9_]")
set(ATELIER_PROGRAMS)
foreach(line IN LISTS atelier_program_lines)
  string(REGEX MATCH "^[A-Za-z0-9_]+" program "${line}")
  list(APPEND ATELIER_PROGRAMS ${program})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ATELIER_PROGRAM_LIST})
set(ATELIER_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)

# Adds a unit-test executable whose GoogleTest cases each run as one CTest test,
# in the headless backend with no frame limit.
function(atelier_add_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} atelier_testing GTest::gtest GTest::gtest_main)
  # GoogleTest's header is most of what each test file compiles: parsed once a target.
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <cstdint> <filesystem> <map> <string> <vector>)
  # The test files themselves go unoptimised, which halves their compile time (most of
  # all under the sanitizers); the runtime and the programs they test keep their flags.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  target_compile_definitions(${target} PRIVATE
    ATELIER_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    ATELIER_ASSETS_DIR="${ATELIER_ASSETS_DIR}"
    ATELIER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ATELIER_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
  foreach(dep IN LISTS ARG_DEPENDS)
    if(TARGET ${dep})
      add_dependencies(${target} ${dep})
    endif()
  endforeach()
  # Listing the tests starts the program: under Wine or qemu on a busy machine
  # that alone can take longer than the default five seconds.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "ATELIER_BACKEND=headless;ATELIER_FRAMES=0")
endfunction()

# A program folder: every .cpp but main.cpp forms NAME_lib, which main.cpp and
# the tests in tests/ link; the executable lands in bin/NAME. A program of
# main.cpp alone works too: its NAME_lib is then only the link to the runtime.
# The tests know the program as ATELIER_PROGRAM_BIN and its folder as
# ATELIER_PROGRAM_DIR.
# A file NAME_loops.cpp holds the program's own pixel loops (row functions for
# rt::draw_rows): it is compiled once for each form of the runtime's pixel
# loops, with that form's options and ATELIER_LOOP_FORM set to the form's name
# (portable, sse2 or avx2), which the file takes as the name of a namespace.
function(atelier_program name)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    message(FATAL_ERROR "atelier_program(${name}): ${CMAKE_CURRENT_SOURCE_DIR} has no main.cpp")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  file(GLOB loop_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_loops.cpp)
  if(loop_sources)
    list(REMOVE_ITEM sources ${loop_sources})
  endif()
  if(sources)
    add_library(${name}_lib STATIC ${sources})
    target_include_directories(${name}_lib PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name}_lib PUBLIC atelier_runtime)
    foreach(form portable sse2 avx2)
      if(NOT loop_sources)
        break()
      endif()
      get_property(form_options GLOBAL PROPERTY ATELIER_LOOP_FORM_OPTIONS_${form})
      add_library(${name}_loops_${form} OBJECT ${loop_sources})
      target_compile_definitions(${name}_loops_${form} PRIVATE ATELIER_LOOP_FORM=${form})
      target_compile_options(${name}_loops_${form} PRIVATE ${form_options})
      target_link_libraries(${name}_loops_${form} PRIVATE atelier_runtime)
      target_include_directories(${name}_loops_${form} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
      target_sources(${name}_lib PRIVATE $<TARGET_OBJECTS:${name}_loops_${form}>)
    endforeach()
  else()
    add_library(${name}_lib INTERFACE)
    target_include_directories(${name}_lib INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name}_lib INTERFACE atelier_runtime)
  endif()
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  # A Windows program opens no console window beside its own; started from a
  # console, it still writes there (the runtime attaches to it).
  if(WIN32)
    target_link_options(${name} PRIVATE -mwindows)
  endif()
  if(TARGET assets)
    add_dependencies(${name} assets)
  endif()
  if(COMMAND atelier_web_page)
    atelier_web_page(${name})
  endif()
  if(ATELIER_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
      atelier_add_tests(${name}_tests SOURCES ${tests} LIBRARIES ${name}_lib DEPENDS ${name} assets)
      target_compile_definitions(${name}_tests PRIVATE
        ATELIER_PROGRAM_BIN="$<TARGET_FILE:${name}>"
        ATELIER_PROGRAM_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
  endif()
endfunction()
