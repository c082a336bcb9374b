#pragma once
#include "platform/base/math/quaternion.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

// The look of a bridge's push object: a drum that turns as far as it travels along the
// deck, forward or back, as a drum rolls. It turns on its own rather than with the push
// object's model, whose pose is set outright once it has rolled over (a pose that would
// stand a drum on its end), and it is flattened with the push object.
class RollingDrum : public engine::Component {
 public:
  float radius = 0.2f;  // world units

  void Start() override;
  void LateUpdate() override;

  ENGINE_FIELDS(radius);
  ENGINE_FIELD_RANGES((radius, 0.01f, 10.0f));

 private:
  engine::Quaternion rest_ = engine::Quaternion::Identity();
  float lastZ_ = 0;
  float turnedDegrees_ = 0;
};

}  // namespace game
