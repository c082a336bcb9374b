/*
 * Projects the target to the screen in LateUpdate and writes the result as the rectangle's
 * anchored position, which counts from the corner that Awake pins the anchors to.
 */
#include "input_camera/world_point_follower.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"

namespace game {

void WorldPointFollower::Awake() {
  // Measured from the canvas's bottom-left corner, as screen points are.
  if (auto* layout = GetComponent<engine::RectLayout>()) layout->anchorMin = layout->anchorMax = {0, 0};
  // Places the rectangle on waking instead of leaving it where it was authored until the first
  // LateUpdate.
  LateUpdate();
}

void WorldPointFollower::LateUpdate() {
  auto* layout = GetComponent<engine::RectLayout>();
  engine::Camera* camera = engine::Camera::main();
  if (!layout || !camera || !target) return;
  engine::Canvas* canvas = layout->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  if (scale <= 0) return;
  const engine::Vector3 screen = camera->WorldToScreenPoint(target->position());
  // Pixels become canvas units before offset is added: pixel 960 at a scale of 1.5 gives 640.
  layout->anchoredPosition = engine::Vector2{screen.x / scale, screen.y / scale} + offset;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::WorldPointFollower);
