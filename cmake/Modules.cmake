# Helpers every module's CMakeLists.txt uses.
#
#   lanesong_module(platform_midi DEPENDS lanesong_platform_core PUBLIC_LIBS lanesong::json)
#     A static library lanesong_platform_midi from every .cpp below the current folder
#     (a sub-folder that declares a module of its own is left to it).
#   lanesong_test(platform_midi DEPENDS lanesong_platform_midi)
#     A GoogleTest executable test_platform_midi from every .cpp below the current folder.
#   lanesong_defaults(target)
#     Our warnings (as errors), sanitizers and include root.

set(LANESONG_WARNINGS -Wall -Wextra -Wpedantic -Werror)

function(lanesong_defaults target)
  target_compile_options(${target} PRIVATE ${LANESONG_WARNINGS})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  if(LANESONG_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

function(_lanesong_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(nested IN LISTS nested_lists)
    get_filename_component(nested_dir "${nested}" DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(lanesong_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PUBLIC_LIBS" ${ARGN})
  _lanesong_sources(sources)
  add_library(lanesong_${name} STATIC ${sources})
  lanesong_defaults(lanesong_${name})
  target_link_libraries(lanesong_${name} PUBLIC ${ARG_DEPENDS} ${ARG_PUBLIC_LIBS} lanesong::json fmt::fmt
                                                Threads::Threads)
endfunction()

function(lanesong_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  _lanesong_sources(sources)
  add_executable(test_${name} ${sources})
  lanesong_defaults(test_${name})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    LANESONG_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LANESONG_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/../shared/testdata"
    LANESONG_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
