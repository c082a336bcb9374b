/*
 * Prepares and lights one block of a tower's wall. Init must come first: it stores the designed
 * size and the target colour, then shrinks the block to nothing, and Climbed tweens size and
 * colours to those stored values.
 */
#include "stage/wall_segment.h"

#include <memory>
#include <string>

#include "match/game_settings.h"
#include "match/settings.h"
#include "platform/base/debug_log.h"
#include "platform/base/trace.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"
#include "stage/tower.h"

namespace game {

namespace {
constexpr const char* kLightX = "_LightPositiveX";
constexpr const char* kLightY = "_LightPositiveY";
constexpr const char* kLightZ = "_LightPositiveZ";
constexpr float kLightSeconds = 0.25f;
constexpr float kEvenSegmentBrightening = 0.1f;

// Even segments shine a little brighter than odd ones; the value is not clamped, so a
// bright team colour goes beyond 1.
engine::Color Brightened(engine::Color color) {
  // Only the brightness moves, so 0.95 becomes 1.05 at the same hue and saturation. Alpha is
  // copied across because HSV does not carry it.
  float h = 0, s = 0, v = 0;
  engine::RGBToHSV(color, h, s, v);
  engine::Color brighter = engine::HSVToRGB(h, s, v + kEvenSegmentBrightening, true);
  brighter.a = color.a;
  return brighter;
}
}  // namespace

void WallSegment::Init(Tower& owner, int segmentId) {
  gameObject().SetActive(true);
  tower = owner;
  id = segmentId;
  renderer = GetComponentInChildren<engine::MeshRenderer>(true);
  // Called for its effect alone, the material copy; the result is not needed here.
  if (engine::MeshRenderer* shown = renderer.Get()) shown->material();
  const auto& colors = Settings::s->teamColors;
  if (!colors.empty()) {
    const int count = static_cast<int>(colors.size());
    // The double remainder keeps the index in range for a negative team too: with 4 colours, -1
    // gives 3, and 5 gives 1.
    newColor = colors[((owner.teamID % count) + count) % count];
  }
  // Must be read before the scale is zeroed, or Climbed would grow the block to nothing.
  originalScale = transform().localScale();
  transform().SetLocalScale(engine::Vector3::zero());
  if (id % 2 != 0) return;
  newColor = Brightened(newColor);
  if (engine::MeshRenderer* shown = renderer.Get()) idleColor = Brightened(shown->material().GetColor(kLightZ));
}

void WallSegment::Climbed(float) {
  engine::Debug::Log("Climbed called: " + std::to_string(id));
  // A segment without a tower is reported as team -1.
  engine::Trace::Event("segment_lit", {{"team", tower ? tower->teamID : -1}, {"segment", id}});
  if (engine::MeshRenderer* shown = renderer.Get()) {
    engine::Tweens::Color(*shown, kLightZ, newColor, kLightSeconds);
    engine::Tweens::Color(*shown, kLightY, newColor, kLightSeconds);
    engine::Tweens::Color(*shown, kLightX, newColor, kLightSeconds);
  }
  engine::Tweens::Scale(transform(), originalScale, kLightSeconds).SetEase(engine::Ease::Flash);
}

void WallSegment::TurnOnArrowAnimations() {
  for (const auto& arrows : arrowAnimations)
    if (engine::Animation* player = arrows.Get()) player->Play();
}


}  // namespace game

ENGINE_REGISTER_COMPONENT(game::WallSegment);
