#include "presentation/drum_counts.h"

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
    placed_.push_back(&count);
    homes_.push_back(home);
    boxes_.push_back(screen_labels::TextPlate(
        screen.x, screen.y, label->fontSize * screen_labels::PixelsPerUnit(*camera, screen.z), count.width));
  }
  if (placed_.empty()) return;
  screen_labels::KeptClear(keptClear_, static_cast<float>(camera->pixelHeight()));
  label_placement::Place(boxes_, kDrumCountsAnywhere, keptClear_, kDrumCountGap, placementRoom_);
  for (size_t i = 0; i < placed_.size(); ++i)
    screen_labels::MoveToPlate(*camera, placed_[i]->label->transform(), homes_[i], boxes_[i]);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::DrumCounts);
