/*
 * Sets the same look rotation anew each frame, so any turn made since is overwritten.
 */
#include "characters/indicator.h"

#include "platform/base/math/quaternion.h"
#include "platform/data/fields.h"

namespace game {

void Indicator::Update() { transform().SetRotation(engine::Quaternion::LookRotation(engine::Vector3::forward())); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Indicator);
