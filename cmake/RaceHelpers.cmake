# Small helpers so the top-level CMakeLists reads as the build layout.

# race_glob(<var> <pattern relative to the source root>)
function(race_glob var pattern)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${pattern}")
  list(SORT found)
  set(${var} "${found}" PARENT_SCOPE)
endfunction()

# A static library of our code. A folder with no sources yet still yields a
# target (from a generated empty file) so link lines never change shape.
function(race_static_library name sources)
  if(NOT sources)
    set(placeholder "${CMAKE_BINARY_DIR}/placeholders/${name}_empty.cpp")
    if(NOT EXISTS "${placeholder}")
      file(WRITE "${placeholder}" "// ${name} has no sources yet.\n")
    endif()
    set(sources "${placeholder}")
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC race_common)
  race_unity_by_folder(${name} "${sources}")
endfunction()

# In a unity build, each folder's sources of <target> are compiled as one file, so a
# source meets only its folder's neighbours and a file added elsewhere moves nothing.
function(race_unity_by_folder target sources)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${folder}" group)
    set_source_files_properties("${source}" PROPERTIES UNITY_GROUP "${group}")
  endforeach()
endfunction()

# Links libraries whole so components that register themselves from static
# initialisers are not dropped by the linker for being unreferenced.
function(race_link_whole target)
  foreach(library ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
endfunction()

# race_header_check(<target> <folder> <regex of headers to leave out>): an object library
# with one generated file per header of the folder, each including only that header.
function(race_header_check target folder exclude)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/${folder}"
       "${CMAKE_SOURCE_DIR}/${folder}/*.h")
  list(FILTER headers EXCLUDE REGEX "${exclude}")
  list(SORT headers)
  set(sources "")
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${header}" name)
    set(source "${CMAKE_BINARY_DIR}/${target}/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${header}\"\n")
    list(APPEND sources "${source}")
  endforeach()
  add_library(${target} OBJECT ${sources})
  target_link_libraries(${target} PRIVATE race_common)
  # Files merged into one would see each other's includes and hide what this looks for.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  # A header alone emits next to no code: nothing for optimisation or debug info to do.
  target_compile_options(${target} PRIVATE -O0 -g0)
endfunction()

# One ctest entry per gtest suite of <target>, listed each time ctest runs (as
# gtest_discover_tests' PRE_TEST mode lists tests), so `ctest -R Suite` still picks tests.
# A process per suite instead of per test: a sanitizer build takes a quarter of a second
# to start, several times what most of its tests take to run.
function(race_add_test_suites target working_directory)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(RACE_TEST_EXECUTABLE \"$<TARGET_FILE:${target}>\")
set(RACE_TEST_WORKING_DIRECTORY \"${working_directory}\")
include(\"${CMAKE_SOURCE_DIR}/cmake/RaceTestSuites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
