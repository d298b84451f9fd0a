# Helpers every module's CMakeLists.txt uses.
#
#   lanesong_module(platform_midi DEPENDS lanesong_platform_core PUBLIC_LIBS lanesong::json)
#     A static library lanesong_platform_midi from every .cpp below the current folder
#     (a sub-folder that declares a module of its own is left to it).
#   lanesong_test(platform_midi DEPENDS lanesong_platform_midi)
#     A GoogleTest executable test_platform_midi from every .cpp below the current folder.
#   lanesong_defaults(target)
#     Our warnings (as errors) and sanitizers.
#   lanesong_headers(target FOLDERS tests bench)
#     Puts the headers of those source folders on the target's include path.
#
# Include paths: a module sees only its own folder's headers and those of the modules it declares
# (and theirs, transitively). Each module's headers are linked one by one into a staging folder of
# its own under the build tree (build/include/<module>/<path as in the source tree>), and that
# folder is the module's public include path, so "#include "screens/menu/TabController.h"" from a
# module that does not declare lanesong_screens_menu fails to compile. scripts/check-layers checks
# the folder order on top of that.

set(LANESONG_WARNINGS -Wall -Wextra -Wpedantic -Werror)
# GCC 12 reports a false overlap (-Wrestrict) inside libstdc++'s string insert when optimising, as
# in "-" + std::to_string(n); GCC 13 no longer does.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND LANESONG_WARNINGS -Wno-restrict)
endif()
set(LANESONG_TESTDATA_DIR "${CMAKE_SOURCE_DIR}/../shared/testdata"
    CACHE PATH "The shared test-data folder; tests that need it are skipped when it is missing")

function(lanesong_defaults target)
  target_compile_options(${target} PRIVATE ${LANESONG_WARNINGS})
  if(LANESONG_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    # With the sanitizers' checks inlined, GCC's flow warnings report what cannot happen (std::variant
    # members "maybe uninitialized", fills of 2^64 bytes after a shrinking resize); GCC's manual
    # advises against -Werror with sanitizers for this reason. The builds without sanitizers keep
    # these warnings as errors.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)
    endif()
  endif()
endfunction()

# The .cpp or .h files below the current folder, without those of a sub-folder that declares a module.
function(_lanesong_own_files out pattern)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${pattern}")
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(nested IN LISTS nested_lists)
    get_filename_component(nested_dir "${nested}" DIRECTORY)
    list(FILTER files EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Links each header of the current folder (not of nested modules) into the target's staging folder
# and makes that folder the target's include path (PUBLIC for libraries, PRIVATE for programs).
function(_lanesong_stage_own_headers target scope)
  set(stage "${CMAKE_BINARY_DIR}/include/${target}")
  file(REMOVE_RECURSE "${stage}")
  _lanesong_own_files(headers "*.h")
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${header}")
    get_filename_component(rel_dir "${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${stage}/${rel_dir}")
    file(CREATE_LINK "${header}" "${stage}/${rel}" SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY "${stage}")
  target_include_directories(${target} ${scope} "${stage}")
endfunction()

function(lanesong_headers target)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  set(stage "${CMAKE_BINARY_DIR}/include/${target}-folders")
  foreach(folder IN LISTS ARG_FOLDERS)
    get_filename_component(parent "${stage}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${stage}/${folder}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE "${stage}")
endfunction()

function(lanesong_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PUBLIC_LIBS" ${ARGN})
  _lanesong_own_files(sources "*.cpp")
  add_library(lanesong_${name} STATIC ${sources})
  lanesong_defaults(lanesong_${name})
  _lanesong_stage_own_headers(lanesong_${name} PUBLIC)
  target_link_libraries(lanesong_${name} PUBLIC ${ARG_DEPENDS} ${ARG_PUBLIC_LIBS} lanesong::json fmt::fmt
                                                Threads::Threads)
endfunction()

# A program (app/, tools/) from the .cpp files of its folder; its own headers are on its path.
function(lanesong_program name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  _lanesong_own_files(sources "*.cpp")
  add_executable(${name} ${sources})
  lanesong_defaults(${name})
  _lanesong_stage_own_headers(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
endfunction()

function(lanesong_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  _lanesong_own_files(sources "*.cpp")
  add_executable(test_${name} ${sources})
  lanesong_defaults(test_${name})
  lanesong_headers(test_${name} FOLDERS tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    LANESONG_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LANESONG_TESTDATA_DIR="${LANESONG_TESTDATA_DIR}"
    LANESONG_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
