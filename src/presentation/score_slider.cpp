/*
 * Moves up to four markers along the progress bar by their runners' world z. Start settles the
 * runners and the stage's two ends, then hides the markers of absent runners. Update maps each
 * position to a bar length through CalculateCompletion and sets it as the marker's inset from the
 * left edge.
 */
#include "presentation/score_slider.h"

#include <algorithm>

#include "characters/leader.h"
#include "match/match_state.h"
#include "platform/ui/rect_layout.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {

namespace {
void HideWhenOut(const engine::Handle<engine::Transform>& runner, const engine::Handle<engine::RectLayout>& marker) {
  if (marker && (!runner || !runner->gameObject().activeInHierarchy())) marker->gameObject().SetActive(false);
}

// A runner set directly wins over the team's leader.
void TakeLeader(const engine::Handle<Team>& team, engine::Handle<engine::Transform>& runner) {
  if (!runner && team && team->leader) runner = &team->leader->transform();
}
}  // namespace

void ScoreSlider::Start() {
  rect = GetComponent<engine::RectLayout>();
  // Runners must be settled before HideWhenOut below, which would otherwise hide the marker of a
  // runner given only by its team.
  TakeLeader(team1, player1);
  TakeLeader(team2, player2);
  TakeLeader(team3, player3);
  TakeLeader(team4, player4);
  floor = MatchState::Instance().floorManager;
  if (floor && !floor->floors.empty()) {
    firstFloor = floor->floors.front();
    lastFloor = floor->floors.back();
  }
  if (firstFloor) firstFloorZPos = firstFloor->transform().position().z - kStartBeforeFirstFloor;
  if (lastFloor) lastFloorZPos = lastFloor->transform().position().z;
  HideWhenOut(player2, player2Indicatior);
  HideWhenOut(player3, player3Indicatior);
  HideWhenOut(player4, player4Indicatior);
}

float ScoreSlider::CalculateCompletion(float zPos) const {
  const float span = lastFloorZPos - firstFloorZPos;
  // A stage without length shows everyone at the start rather than dividing by zero.
  if (span == 0) return 0;
  // With ends at z -10 and 90, a runner at 40 is halfway and gets 75 of 150. Runners beyond either
  // end stay pinned to it.
  return std::clamp((zPos - firstFloorZPos) / span, 0.0f, 1.0f) * kBarLength;
}

void ScoreSlider::Update() {
  Place(player1, player1Indicatior);
  PlaceWhileIn(player2, player2Indicatior);
  PlaceWhileIn(player3, player3Indicatior);
  PlaceWhileIn(player4, player4Indicatior);
}

// A runner that drops out later leaves its marker standing at the last place, as hiding happens
// only in Start.
void ScoreSlider::PlaceWhileIn(const engine::Handle<engine::Transform>& runner,
                               const engine::Handle<engine::RectLayout>& marker) const {
  if (runner && runner->gameObject().activeInHierarchy()) Place(runner, marker);
}

void ScoreSlider::Place(const engine::Handle<engine::Transform>& runner,
                        const engine::Handle<engine::RectLayout>& marker) const {
  if (!runner || !marker) return;
  // Half the width is taken off to centre the marker on its point: 75 with a width of 15 gives an
  // inset of 67.5.
  marker->SetInsetAndSizeFromParentEdge(engine::RectLayout::Edge::Left,
                                        CalculateCompletion(runner->position().z) - width / 2, width);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ScoreSlider);
