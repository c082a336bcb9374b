#include "presentation/drum_counts.h"

#include <cmath>
#include <string>

#include "match/match_state.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "presentation/screen_labels.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {

namespace {
// Counts only keep off the interface: one at the screen's edge stays by its drum.
constexpr label_placement::Area kDrumCountsAnywhere{-1e6f, -1e6f, 1e6f, 1e6f};
// Kept between two counts, in pixels.
constexpr float kDrumCountGap = 4;
}  // namespace

void DrumCounts::Start() {
  const FloorManager* stage = MatchState::Instance().floorManager.Get();
  if (!stage) return;
  for (const engine::Handle<Floor>& floor : stage->floors) {
    if (!floor) continue;
    for (const engine::Handle<Bridge>& bridge : floor->bridges)
      if (bridge)
        if (engine::TextMesh* label = bridge->remainingText.Get())
          counts_.push_back({label, label->transform().localPosition(), {}, 0});
  }
}

void DrumCounts::LateUpdate() {
  // Only the eye needs the counts kept off the interface: a run that draws nothing leaves
  // them over their drums, where the first drawn frame starts from.
  if (!engine::World::Current().drawsFrames()) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const float height = static_cast<float>(camera->pixelHeight());
  const float halfFieldOfView = camera->fieldOfView * 3.14159265f / 360;
  placed_.clear();
  homes_.clear();
  boxes_.clear();
  for (Count& count : counts_) {
    engine::TextMesh* label = count.label.Get();
    if (!label) continue;
    // Back over its drum first: the drum has moved since, and the count follows it.
    label->transform().SetLocalPosition(count.home);
    if (!label->enabled() || !label->gameObject().activeInHierarchy()) continue;
    const engine::Vector3 home = label->transform().position();
    const engine::Vector3 screen = camera->WorldToScreenPoint(home);
    if (screen.z <= camera->nearClipPlane) continue;
    if (label->text != count.measured) {
      count.measured = label->text;
      count.width = screen_labels::LineWidth(label->text, layout_);
    }
    const float size = label->fontSize * height / (2 * screen.z * std::tan(halfFieldOfView));
    placed_.push_back(&count);
    homes_.push_back(home);
    boxes_.push_back({screen.x, screen.y, size * (count.width / 2 + screen_labels::kPlateAcross),
                      size * (0.5f + screen_labels::kPlateUp)});
  }
  if (placed_.empty()) return;
  screen_labels::KeptClear(keptClear_, height);
  label_placement::Place(boxes_, kDrumCountsAnywhere, keptClear_, kDrumCountGap, placementRoom_);
  for (size_t i = 0; i < placed_.size(); ++i) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(homes_[i]);
    if (boxes_[i].x == screen.x && boxes_[i].y == screen.y) continue;
    placed_[i]->label->transform().SetPosition(camera->ScreenToWorldPoint({boxes_[i].x, boxes_[i].y, screen.z}));
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::DrumCounts);
