/*
 * Writes the teams' symbols into the scene and the progress bar once, at Start, if the setting is
 * on at that moment. MarkStage walks the floors of the match state's stage and makes scene text at
 * pads and bridge counts, while MarkProgressBar makes interface text under the bar's markers. Both
 * take the symbol from team_shapes::ShapeOf. No mark is updated or removed here afterwards, so a
 * later change of the setting leaves the placed marks as they are.
 */
#include "presentation/team_shape_marks.h"

#include <array>
#include <string>
#include <utility>

#include "characters/team.h"
#include "match/level_plan.h"
#include "match/match_state.h"
#include "platform/base/math/quaternion.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "presentation/score_slider.h"
#include "presentation/team_shapes.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/tower.h"

namespace game {

namespace {
// Just over the pad, so the shape never sinks into it; the bridge's shape stands this far
// beside its count.
constexpr float kOverPad = 0.02f;
constexpr float kBesideCount = 0.75f;
}  // namespace

void TeamShapeMarks::Start() {
  if (!team_shapes::Shown()) return;
  MarkStage(MatchState::Instance().currentLevel);
  MarkProgressBar();
}

void TeamShapeMarks::MarkStage(int level) {
  const FloorManager* stage = MatchState::Instance().floorManager.Get();
  if (!stage) return;
  engine::World& world = engine::World::Current();
  for (const engine::Handle<Floor>& floor : stage->floors) {
    if (!floor) continue;
    for (const engine::Handle<Tower>& tower : floor->towers) {
      const engine::MeshRenderer* pad = tower ? tower->floorRenderer.Get() : nullptr;
      // A non-null pad also proves the tower is there, so the null test has to come first. A
      // hidden pad, or a team that does not race at this level, gets no mark.
      if (!pad || !pad->gameObject().activeInHierarchy() || !level_plan::TeamRacesAt(level, tower->teamID)) continue;
      engine::GameObject& mark = world.CreateObject("PadShape", &transform());
      // Lying on the pad, read from the start end of the stage.
      mark.transform().SetPositionAndRotation(pad->transform().position() + engine::Vector3{0, kOverPad, 0},
                                              engine::Quaternion::Euler(90, 0, 0));
      auto* text = mark.AddComponent<engine::TextMesh>();
      text->SetText(team_shapes::ShapeOf(tower->teamID));
      text->fontSize = padShapeSize;
      text->color = padShapeColor;
      // Alpha 0 leaves the pad shape without an outline, unlike the bridge and bar shapes.
      text->outlineColor = engine::Color{0, 0, 0, 0};
    }
    for (const engine::Handle<Bridge>& bridge : floor->bridges) {
      const engine::TextMesh* count = bridge ? bridge->remainingText.Get() : nullptr;
      // Here the bridge object itself must be active, where the tower loop asks it of the pad.
      if (!count || !bridge->gameObject().activeInHierarchy() || !level_plan::TeamRacesAt(level, bridge->teamID)) continue;
      engine::GameObject& mark = world.CreateObject("BridgeShape", &transform());
      // Shifted along x only: a count at x = 2 gets its shape at x = 2.75, at the same height and
      // depth.
      mark.transform().SetPosition(count->transform().position() + engine::Vector3{kBesideCount, 0, 0});
      auto* text = mark.AddComponent<engine::TextMesh>();
      text->SetText(team_shapes::ShapeOf(bridge->teamID));
      text->fontSize = bridgeShapeSize;
      text->color = shapeColor;
      text->outlineColor = shapeOutline;
      // Turns to the camera, while the pad shapes keep their flat rotation.
      text->facesCamera = true;
    }
  }
}

void TeamShapeMarks::MarkProgressBar() {
  const auto* bar = engine::World::Current().FindObjectOfType<ScoreSlider>();
  if (!bar) return;
  // Holds pointers to the bar's own handles rather than copies, so the list must not outlive the
  // bar.
  const std::array<std::pair<const engine::Handle<Team>*, const engine::Handle<engine::RectLayout>*>, 4> runners{{
      {&bar->team1, &bar->player1Indicatior},
      {&bar->team2, &bar->player2Indicatior},
      {&bar->team3, &bar->player3Indicatior},
      {&bar->team4, &bar->player4Indicatior},
  }};
  for (const auto& [team, marker] : runners) {
    // The pointers are never null, but the handles behind them may be empty; a slot lacking its
    // team or its marker is skipped and the others still get their shapes.
    if (!team->Get() || !marker->Get()) continue;
    engine::GameObject& mark = engine::World::Current().CreateObject("MarkerShape", &(*marker)->transform());
    auto* layout = mark.AddComponent<engine::RectLayout>();
    // Anchored to the marker's corners with no extra size, so the text's box takes the marker's
    // own.
    layout->anchorMin = {0, 0};
    layout->anchorMax = {1, 1};
    layout->sizeDelta = {0, 0};
    auto* text = mark.AddComponent<engine::Text>();
    // The shape follows the team's id, not its slot in the bar: a team with id 3 in the first slot
    // still shows the shape of 3.
    text->text = team_shapes::ShapeOf((*team)->id);
    text->fontSize = markerShapeSize;
    text->bold = true;
    text->color = shapeColor;
    text->outlineColor = shapeOutline;
    text->outlineWidth = 1;
    text->wrap = false;
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::TeamShapeMarks);
