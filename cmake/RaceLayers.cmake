# Builds the game's folders as the libraries that cmake/GameLayers.cmake lists, and checks
# every include of src/ against that table, and those of the engine against
# cmake/EngineLayers.cmake, before anything of ours compiles.

# race_game_layer(<folder> [USES <folder>...]): the sources of src/<folder>, at any depth,
# as the library game_<folder>. What it uses is for the include check: every game library
# is linked whole into each executable, so no link order rests on the table.
function(race_game_layer name)
  race_glob(sources "src/${name}/*.cpp")
  race_static_library(game_${name} "${sources}")
  set_property(GLOBAL APPEND PROPERTY RACE_GAME_LIBRARIES game_${name})
endfunction()

# Read by the include check only.
function(race_game_back_edge)
endfunction()

# race_game_layers(<variable>): builds the table's libraries, names them in <variable>,
# bottom first, and puts the include check in front of them and of the engine.
function(race_game_layers out)
  include("${CMAKE_SOURCE_DIR}/cmake/GameLayers.cmake")
  get_property(libraries GLOBAL PROPERTY RACE_GAME_LIBRARIES)
  race_glob(checked_sources "src/*.cpp")
  race_glob(checked_headers "src/*.h")
  set(stamp "${CMAKE_BINARY_DIR}/layer_check.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -DRACE_SOURCE_ROOT=${CMAKE_SOURCE_DIR}/src
            -DRACE_LAYER_TABLE=${CMAKE_SOURCE_DIR}/cmake/GameLayers.cmake
            -DRACE_ENGINE_TABLE=${CMAKE_SOURCE_DIR}/cmake/EngineLayers.cmake
            -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${checked_sources} ${checked_headers} "${CMAKE_SOURCE_DIR}/cmake/GameLayers.cmake"
            "${CMAKE_SOURCE_DIR}/cmake/EngineLayers.cmake" "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    COMMENT "Checking that the game's and the engine's folders include only what they use"
    VERBATIM)
  add_custom_target(layer_check DEPENDS "${stamp}")
  foreach(library IN LISTS libraries ITEMS engine)
    add_dependencies(${library} layer_check)
  endforeach()
  set(${out} "${libraries}" PARENT_SCOPE)
endfunction()
