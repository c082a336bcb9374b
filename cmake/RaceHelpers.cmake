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
endfunction()

# Links libraries whole so components that register themselves from static
# initialisers are not dropped by the linker for being unreferenced.
function(race_link_whole target)
  foreach(library ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
endfunction()
