# cmake -DRACE_CHECKER=<cmake/CheckLayers.cmake> -DRACE_SCRATCH=<folder> -P layer_check_test.cmake
#
# Runs the include check on small made-up trees: each case writes the game's and the
# engine's tables and a few files, and expects the check to pass or to stop with a given line.

set(table [=[
race_game_layer(match)
race_game_layer(stage USES match)
race_game_layer(characters USES stage)
race_game_back_edge(stage/tower.cpp characters)
]=])
set(engine_table [=[
race_engine_layer(base)
race_engine_layer(render USES base)
race_engine_layer(ui USES render)
race_engine_layer(gl USES ui)
]=])

# case name | files as path=text, separated by '|' | expected: PASS or a regex of the error
set(cases
  "clean tree, a folder reaching one it uses through another"
  "characters/leader.cpp=#include \"match/state.h\"|stage/tower.cpp=#include \"characters/team.h\"|platform/world.h=#include \"platform/base.h\""
  "PASS"

  "an include that runs back up names the file, the line and what the folder may use"
  "stage/floor.cpp=// a floor\n#include \"characters/leader.h\"|stage/tower.cpp=#include \"characters/team.h\""
  "src/stage/floor.cpp:2: includes characters/, which runs back up \\(stage may use: match\\), see docs/architecture.md"

  "the engine includes no game folder"
  "platform/world.h=#include \"match/state.h\"|stage/tower.cpp=#include \"characters/team.h\""
  "src/platform/world.h:1: includes match/, which runs back up \\(the engine includes no game folder"

  "a game folder the table does not name"
  "extras/thing.cpp=#include \"match/state.h\"|stage/tower.cpp=#include \"characters/team.h\""
  "src/extras/: a folder of the game that .* does not name"

  "a listed back edge that is gone must come off the list"
  "stage/tower.cpp=#include \"stage/floor.h\""
  "the back edge 'src/stage/tower.cpp includes characters/' is gone"

  "engine folders including downward, the top of platform/ including any of them"
  "platform/ui/font.h=#include \"platform/render/texture.h\"|platform/gl/pass.cpp=#include \"platform/base/log.h\"|platform/reset.cpp=#include \"platform/gl/pass.h\"|stage/tower.cpp=#include \"characters/team.h\""
  "PASS"

  "an engine include that runs back up names the file, the line and what the folder may use"
  "platform/render/scene_pass.cpp=// draws\n#include \"platform/ui/draw_list.h\"|stage/tower.cpp=#include \"characters/team.h\""
  "src/platform/render/scene_pass.cpp:2: includes platform/ui/, which runs back up \\(render may use: base\\), see docs/architecture.md"

  "an engine folder the table does not name"
  "platform/extras/thing.cpp=#include \"platform/base/log.h\"|stage/tower.cpp=#include \"characters/team.h\""
  "src/platform/extras/: a folder of the engine that .* does not name"

  "system and library headers are not folders of ours"
  "stage/tower.cpp=#include <vector>\n#include \"characters/team.h\"\n#include \"nlohmann/json.hpp\""
  "PASS"
)

set(failures 0)
list(LENGTH cases length)
math(EXPR last "${length} - 1")
foreach(index RANGE 0 ${last} 3)
  math(EXPR files_index "${index} + 1")
  math(EXPR expected_index "${index} + 2")
  list(GET cases ${index} name)
  list(GET cases ${files_index} files)
  list(GET cases ${expected_index} expected)

  set(root "${RACE_SCRATCH}/case${index}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/GameLayers.cmake" "${table}")
  file(WRITE "${root}/EngineLayers.cmake" "${engine_table}")
  string(REPLACE "|" ";" files "${files}")
  foreach(entry IN LISTS files)
    string(FIND "${entry}" "=" split)
    string(SUBSTRING "${entry}" 0 ${split} path)
    math(EXPR text_start "${split} + 1")
    string(SUBSTRING "${entry}" ${text_start} -1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE "${root}/src/${path}" "${text}\n")
  endforeach()

  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DRACE_SOURCE_ROOT=${root}/src
            -DRACE_LAYER_TABLE=${root}/GameLayers.cmake
            -DRACE_ENGINE_TABLE=${root}/EngineLayers.cmake -P "${RACE_CHECKER}"
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE stdout)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(expected STREQUAL "PASS")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: expected to pass, got: ${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(result EQUAL 0 OR NOT output MATCHES "${expected}")
    message(SEND_ERROR "${name}: expected an error matching '${expected}', got (exit ${result}): ${output}")
    math(EXPR failures "${failures} + 1")
  endif()
  file(REMOVE_RECURSE "${root}")
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the include check failed")
endif()
