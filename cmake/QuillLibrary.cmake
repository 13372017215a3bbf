# quill_library(<name> DEPENDS <targets...>): one static library per layer folder,
# built from every source under the folder that calls it.
function(quill_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A layer whose first sources are still to come (or headers only).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# quill_test(<name> <folder> DEPENDS <targets...>): one GoogleTest binary per layer.
function(quill_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} quill_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()

# quill_gcc12_false_positive(<target> <warning> FILES <sources...>): g++ 12 reports -Wrestrict
# on std::string concatenation (GCC bug 105329) and -Warray-bounds inside std::weak_ptr's
# assignment at -O2 and above, false positives inside libstdc++ that later compilers no longer
# report. The warning is turned off for the sources that trip it only (paths relative to the
# target's folder), so it keeps checking all other code.
function(quill_gcc12_false_positive target warning)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
    return()
  endif()
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(file IN LISTS ARG_FILES)
    set_property(SOURCE ${folder}/${file} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Wno-${warning})
  endforeach()
endfunction()
