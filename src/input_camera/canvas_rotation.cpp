/*
 * Looks up the main camera once in Start and faces it on each Update, doing nothing without one.
 */
#include "input_camera/canvas_rotation.h"

#include "platform/data/fields.h"
#include "platform/render/camera.h"

namespace game {

void CanvasRotation::Start() { cam = engine::Camera::main(); }

void CanvasRotation::Update() {
  if (!cam) return;
  transform().LookAt(cam->transform().position(), cam->transform().up());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::CanvasRotation);
