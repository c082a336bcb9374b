#include "presentation/rolling_drum.h"

#include "platform/base/math/mathf.h"
#include "platform/scene/transform.h"

namespace game {

void RollingDrum::Start() {
  rest_ = transform().localRotation();
  lastZ_ = transform().position().z;
}

void RollingDrum::LateUpdate() {
  if (radius <= 0) return;
  const float z = transform().position().z;
  turnedDegrees_ += (z - lastZ_) / radius * engine::Mathf::kRad2Deg;
  lastZ_ = z;
  transform().SetLocalRotation(engine::Quaternion::Euler(turnedDegrees_, 0, 0) * rest_);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::RollingDrum);
