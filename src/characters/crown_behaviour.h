#pragma once
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

// Pins a crown to one point of the world: after every other per-frame update, so a crown
// parented to a runner is still drawn there.
class CrownBehaviour : public engine::Component {
 public:
  void LateUpdate() override;

 private:
  engine::Vector3 targetPos;

 public:
  ENGINE_FIELDS(targetPos);
};

}  // namespace game
