#include "presentation/rolling_drum.h"

#include "platform/base/math/mathf.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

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
  // Only the eye sees the turn, and the drum holds nothing that touches: a run that draws
  // nothing keeps the count of degrees and turns it on the first frame that is drawn.
  if (!engine::World::Current().drawsFrames()) return;
  transform().SetLocalRotation(engine::Quaternion::Euler(turnedDegrees_, 0, 0) * rest_);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::RollingDrum);
