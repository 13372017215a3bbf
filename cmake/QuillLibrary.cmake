# Layers are enforced by what each target can include: no target has the repository root as an
# include folder. Each gets include roots in the build tree that hold links to exactly the
# source folders (or files) it may reach, spelled from the repository root ("kernel/...").
# A layer library's root travels to the targets that link it, so a layer sees its own headers
# and those of the layers below, and an include that points up a layer does not compile.
# scripts/check-layers.sh checks the same rule over every file and every link (the test
# LayersPointDown), using the list of targets written by quill_write_layer_targets().

# quill_include_root(<out-var> <root> <paths...>): makes the root folder
# ${CMAKE_BINARY_DIR}/include/<root> holding one link per repository path, made afresh at
# every configure so that a path taken off a list stops resolving.
function(quill_include_root out root)
  set(dir ${CMAKE_BINARY_DIR}/include/${root})
  file(REMOVE_RECURSE ${dir})
  foreach(path ${ARGN})
    get_filename_component(parent ${dir}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${dir}/${path} SYMBOLIC)
  endforeach()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# quill_layer_target(<target> <layer>): records the target and its layer for the layer check.
function(quill_layer_target target layer)
  set_property(GLOBAL APPEND PROPERTY QUILL_LAYER_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY QUILL_LAYER ${layer})
endfunction()

# quill_library(<name> DEPENDS <targets...> [EXCLUDE <subfolders...>]): one static library per
# layer folder, built from every source under the folder that calls it but the excluded
# subfolders (parts a build option leaves out). The folder's name is the layer's name.
#
# The layer's modules register themselves when a binary links the layer: <Layer>Modules.cpp at
# the folder's top (when there is one) is an object file put on the link line of every binary
# that links the library, where a member of a static archive would be dropped as unreferenced.
function(quill_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  quill_include_root(root ${layer} ${layer})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  file(GLOB registration CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Modules.cpp)
  if(registration)
    list(REMOVE_ITEM sources ${registration})
  endif()
  if(NOT sources)
    # A layer whose first sources are still to come (or headers only).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  else()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  if(registration)
    add_library(${name}_modules OBJECT ${registration})
    target_include_directories(${name}_modules PRIVATE ${root})
    target_link_libraries(${name}_modules PRIVATE ${ARG_DEPENDS})
    target_link_libraries(${name} INTERFACE $<TARGET_OBJECTS:${name}_modules>)
    add_dependencies(${name} ${name}_modules)
  endif()
  quill_layer_target(${name} ${layer})
endfunction()

# quill_test_support(<name> <layer> FILES <files...> DEPENDS <targets...>): the fixtures of one
# layer's tests, from files under tests/support/ (a library when any is a .cpp). Only these
# files are reachable as "tests/support/..." for the targets that link it.
function(quill_test_support name layer)
  cmake_parse_arguments(ARG "" "" "FILES;DEPENDS" ${ARGN})
  set(paths)
  set(sources)
  foreach(file ${ARG_FILES})
    list(APPEND paths tests/support/${file})
    if(file MATCHES "\\.cpp$")
      list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/${file})
    endif()
  endforeach()
  quill_include_root(root test-support-${layer} ${paths})
  if(NOT sources)
    # Headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  else()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  set_property(TARGET ${name} PROPERTY QUILL_FILES ${paths})
  quill_layer_target(${name} ${layer})
endfunction()

# quill_test(<name> <layer> DEPENDS <targets...>): one GoogleTest binary per layer, from the
# sources under tests/<layer>/, which it reaches as "tests/<layer>/...".
function(quill_test name layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  quill_include_root(root tests-${layer} tests/${layer})
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${root})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  quill_layer_target(${name} ${layer})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()

# quill_write_layer_targets(<file>): one line per recorded target, after every folder has added
# its links: "<target> <layer> <recorded targets it links directly...>", and one line "file <layer> <path>"
# per test support file.
function(quill_write_layer_targets file)
  get_property(targets GLOBAL PROPERTY QUILL_LAYER_TARGETS)
  set(text "")
  foreach(target ${targets})
    get_target_property(layer ${target} QUILL_LAYER)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    set(linked)
    foreach(link ${links} ${interface})
      if(link IN_LIST targets)
        list(APPEND linked ${link})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES linked)
    list(JOIN linked " " linked)
    string(APPEND text "${target} ${layer} ${linked}\n")
    get_target_property(files ${target} QUILL_FILES)
    if(files)
      foreach(path ${files})
        string(APPEND text "file ${layer} ${path}\n")
      endforeach()
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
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
