/*
 * ORs the depth bit into the camera's texture mode once in Awake; without a camera nothing
 * happens.
 */
#include "input_camera/fix_depth_for_android.h"

#include "platform/data/fields.h"
#include "platform/render/camera.h"

namespace game {

void FixDepthForAndroid::Awake() {
  if (auto* camera = GetComponent<engine::Camera>()) camera->depthTextureMode |= engine::Camera::kDepth;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::FixDepthForAndroid);
