#include "presentation/wall_gauges.h"

#include <algorithm>
#include <string>

#include "characters/leader.h"
#include "characters/team.h"
#include "match/level_plan.h"
#include "match/match_state.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "presentation/screen_labels.h"
#include "presentation/team_colors.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/tower.h"
#include "stage/wall_segment.h"

namespace game {

namespace {
// The ghost stands as wide and deep as a wall block, and reaches half a block past the
// centres of the first and last one.
constexpr float kBlockWidth = 1.6f;
constexpr float kBlockHeight = 0.4f;
constexpr float kBlockDepth = 0.3f;
// Counts only keep off the interface: one at the screen's edge stays by its wall.
constexpr label_placement::Area kAnywhere{-1e6f, -1e6f, 1e6f, 1e6f};
// Kept between two counts, in pixels.
constexpr float kCountGap = 4;
}  // namespace

void WallGauges::Start() {
  const MatchState& match = MatchState::Instance();
  const FloorManager* stage = match.floorManager.Get();
  if (!stage) return;
  for (const engine::Handle<Floor>& floor : stage->floors) {
    if (!floor) continue;
    for (const engine::Handle<Tower>& tower : floor->towers)
      if (tower && tower->gameObject().activeInHierarchy() && level_plan::TeamRacesAt(match.currentLevel, tower->teamID) &&
          tower->capacity > 0 && static_cast<int>(tower->walls.size()) >= tower->capacity)
        Add(*tower);
  }
}

void WallGauges::Add(Tower& tower) {
  const WallSegment* bottom = tower.walls.front().Get();
  const WallSegment* top = tower.walls[static_cast<size_t>(tower.capacity - 1)].Get();
  if (!bottom || !top) return;
  const engine::Vector3 low = bottom->transform().position();
  const engine::Vector3 high = top->transform().position();
  engine::World& world = engine::World::Current();

  engine::GameObject& ghostObject = world.CreateObject("WallGhost", &transform());
  ghostObject.transform().SetPosition((low + high) * 0.5f);
  ghostObject.transform().SetLocalScale({kBlockWidth, high.y - low.y + kBlockHeight, kBlockDepth});
  auto* ghost = ghostObject.AddComponent<engine::MeshRenderer>();
  ghost->SetMesh(engine::Mesh::Primitive("box"));
  auto look = engine::Material::Create("unlit");
  engine::Color tint = TeamColor(tower.teamID);
  tint.a = ghostOpacity;
  look->SetColor(tint);
  ghost->SetSharedMaterial(std::move(look));

  engine::GameObject& labelObject = world.CreateObject("WallCount", &transform());
  // In front of the wall's middle, on the side its crowd comes from.
  const engine::Vector3 home = (low + high) * 0.5f - engine::Vector3{0, 0, kBlockDepth};
  labelObject.transform().SetPosition(home);
  auto* label = labelObject.AddComponent<engine::TextMesh>();
  label->fontSize = labelSize;
  label->bold = true;
  label->facesCamera = true;
  label->color = labelColor;
  label->plateColor = plateColor;
  label->drawnOverScene = true;
  label->outlineColor = engine::Color{0, 0, 0, 0};

  gauges_.push_back({&tower, tower.bottomFloor, label, ghost, home});
}

void WallGauges::LateUpdate() {
  const MatchState& match = MatchState::Instance();
  const Team* player = match.playerTeam.Get();
  // The walls of the floor the player is on are the ones that matter to them now; the
  // floors ahead would only crowd the screen.
  const Floor* playersFloor = player && player->leader ? player->leader->floor.Get() : nullptr;
  for (Gauge& gauge : gauges_) {
    const Tower* tower = gauge.tower.Get();
    const int built = tower ? std::min(tower->humanCount(), tower->capacity) : 0;
    const bool building = tower && !match.isGameOver() && built < tower->capacity;
    const bool counted = building && gauge.floor.Get() == playersFloor;
    if (engine::MeshRenderer* ghost = gauge.ghost.Get()) ghost->SetEnabled(building);
    engine::TextMesh* label = gauge.label.Get();
    if (!label) continue;
    label->SetEnabled(counted);
    if (counted && built != gauge.shown) {
      gauge.shown = built;
      label->SetText(std::to_string(built) + "/" + std::to_string(tower->capacity));
      gauge.width = screen_labels::LineWidth(label->text, measured_);
    }
  }
  // Only the eye needs the counts kept off the interface: a run that draws nothing moves
  // them on the first frame that is drawn.
  if (!engine::World::Current().drawsFrames()) return;
  if (const engine::Camera* camera = engine::Camera::main()) MoveOffTheInterface(*camera);
}

void WallGauges::MoveOffTheInterface(const engine::Camera& camera) {
  placed_.clear();
  boxes_.clear();
  for (Gauge& gauge : gauges_) {
    engine::TextMesh* label = gauge.label.Get();
    if (!label || !label->enabled()) continue;
    const engine::Vector3 screen = camera.WorldToScreenPoint(gauge.home);
    if (screen.z <= camera.nearClipPlane) {
      label->transform().SetPosition(gauge.home);
      continue;
    }
    placed_.push_back(&gauge);
    boxes_.push_back(screen_labels::TextPlate(
        screen.x, screen.y, label->fontSize * screen_labels::PixelsPerUnit(camera, screen.z), gauge.width));
  }
  if (placed_.empty()) return;
  screen_labels::KeptClear(keptClear_, static_cast<float>(camera.pixelHeight()));
  label_placement::Place(boxes_, kAnywhere, keptClear_, kCountGap, placementRoom_);
  for (size_t i = 0; i < placed_.size(); ++i)
    screen_labels::MoveToPlate(camera, placed_[i]->label->transform(), placed_[i]->home, boxes_[i]);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::WallGauges);
