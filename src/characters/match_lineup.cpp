/*
 * Copies the stage and team references wired in the scene into the MatchState on the same object,
 * and checks them against each other when the scene is read. CheckBuilt goes through the stage,
 * the teams, the player's team and the final floor in that order. Later checks dereference what
 * earlier ones tested, so the order matters and each Fail is relied on not to return.
 */
#include "characters/match_lineup.h"

#include <string>

#include "characters/team.h"
#include "match/match_state.h"
#include "platform/data/field_codec.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {

// Without a MatchState on this object nothing is handed over.
void MatchLineup::Awake() {
  MatchState* match = GetComponent<MatchState>();
  if (!match) return;
  match->floorManager = floorManager;
  match->teams = teams;
  match->playerTeam = playerTeam;
  match->finalFloor = finalFloor;
}

void MatchLineup::CheckBuilt(engine::FieldReader& reader) const {
  const FloorManager* stage = floorManager.Get();
  {
    engine::FieldReader::Step step(reader, "floorManager");
    if (!stage) reader.Fail("expected the scene's FloorManager (the stage of the match), got nothing");
  }
  {
    engine::FieldReader::Step step(reader, "teams");
    if (teams.empty()) reader.Fail("expected the teams of the match, the player's (id 0) first, got none");
    for (std::size_t i = 0; i < teams.size(); ++i) {
      engine::FieldReader::Step at(reader, i);
      const std::string wanted = "expected the team with id " + std::to_string(i) + " (teams are listed by id), got ";
      const Team* team = teams[i].Get();
      if (!team) reader.Fail(wanted + "nothing");
      // The index must equal the id: teams listed with ids 0, 2, 1 fail at index 1, which wants id
      // 1 and finds id 2.
      if (team->id != static_cast<int>(i)) reader.Fail(wanted + "the team with id " + std::to_string(team->id));
    }
  }
  {
    engine::FieldReader::Step step(reader, "playerTeam");
    const std::string wanted = "expected the player's team (id " + std::to_string(Team::kPlayerId) + "), got ";
    if (!playerTeam) reader.Fail(wanted + "nothing");
    if (playerTeam->id != Team::kPlayerId) reader.Fail(wanted + "the team with id " + std::to_string(playerTeam->id));
  }
  // A stage without floors is the stage's own failure, told at its place.
  if (!stage->floors.empty()) {
    engine::FieldReader::Step step(reader, "finalFloor");
    // Compares the objects themselves, not their ids: with three floors only the one at index 2
    // passes.
    if (!finalFloor || finalFloor.Get() != stage->floors.back().Get())
      reader.Fail("expected the last floor of the stage (floorManager's floors), got " +
                  std::string(finalFloor ? "another floor" : "nothing"));
  }
}

}  // namespace game

// With the match hub: the stage and the teams are the match state's before anyone else
// wakes and reads them.
ENGINE_REGISTER_COMPONENT(game::MatchLineup, -300);
