#pragma once
#include "match/team_ids.h"
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace game {

// One avatar of the finding-players screen in its team's colour. The player's (team 0)
// stays in view; an opponent hides and, if the level brings its team into the match,
// pops in a while after the search starts: team 1 first, each later team two seconds on.
class PlayerFinder : public engine::Component {
 public:
  static constexpr float kStaggerPerTeam = 2.0f;
  static constexpr float kLargestExtraWait = 0.5f;
  static constexpr float kPopInSeconds = 0.4f;
  static constexpr const char* kLogLine = "Finding Players";

  int teamID = 0;
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMesh;
  // The identity card that goes with the avatar: hidden and shown with it.
  engine::Handle<engine::GameObject> card;

  // Listens to the search.
  void FindPlayers();

  void Awake() override;

  ENGINE_FIELDS(teamID, card);
  ENGINE_FIELD_RANGES((teamID, 0, kLastTeamId));

 private:
  engine::Routine PopIn(float wait);
  void ShowCard(bool shown);
};

}  // namespace game
