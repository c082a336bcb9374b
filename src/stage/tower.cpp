#include "stage/tower.h"

#include <algorithm>

#include "match/game_settings.h"
#include "match/settings.h"
#include "platform/core/game_object.h"
#include "platform/core/trace.h"
#include "platform/render/material.h"
#include "stage/floor.h"
#include "stage/wall_segment.h"

namespace game {

namespace {
constexpr float kArrowStepSeconds = 0.05f;

float SurfaceOf(const engine::Handle<Floor>& floor) { return floor ? floor->transform().position().y : 0.0f; }
}  // namespace

float Tower::topFloorY() const { return SurfaceOf(topFloor); }
float Tower::bottomFloorY() const { return SurfaceOf(bottomFloor); }

void Tower::Start() {
  nextStackPosition = transform().position();
  const int segments = std::min(capacity, static_cast<int>(walls.size()));
  for (int i = 0; i < segments; ++i)
    if (WallSegment* segment = walls[i].Get()) segment->Init(*this, i);
  for (const auto& pole : {leftPole, rightPole}) {
    if (engine::Transform* shown = pole.Get()) {
      engine::Vector3 scale = shown->localScale();
      scale.y = static_cast<float>(capacity);
      shown->SetLocalScale(scale);
    }
  }
  const auto& colors = Settings::s->teamColors;
  if (engine::MeshRenderer* pad = floorRenderer.Get(); pad && teamID >= 0 && teamID < static_cast<int>(colors.size()))
    pad->material().SetColor(colors[teamID]);
}

void Tower::Stack(ModelController&) {}

void Tower::Climbed(int segmentId, float delay) {
  const int index = segmentId - 1;
  if (index >= capacity || index < 0 || index >= static_cast<int>(walls.size())) return;
  if (WallSegment* segment = walls[index].Get()) segment->Climbed(delay);
}

engine::Routine Tower::TurnOnArrowAnimations() {
  isPlayingArrowAnimations = true;
  engine::Trace::Event("wall_full", {{"team", teamID}, {"count", humanCount()}});
  const std::vector<engine::Handle<WallSegment>> segments = walls;
  for (const auto& segment : segments) {
    if (WallSegment* shown = segment.Get()) shown->TurnOnArrowAnimations();
    co_await engine::WaitForSeconds{kArrowStepSeconds};
  }
}

void Tower::Describe(engine::Fields<Tower>& f) {
  f.Add("teamID", &Tower::teamID)
      .Add("bottomFloor", &Tower::bottomFloor)
      .Add("topFloor", &Tower::topFloor)
      .Add("walls", &Tower::walls)
      .Add("leftPole", &Tower::leftPole)
      .Add("rightPole", &Tower::rightPole)
      .Add("floorRenderer", &Tower::floorRenderer)
      .Add("capacity", &Tower::capacity)
      .Add("floorNumber", &Tower::floorNumber);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Tower);
