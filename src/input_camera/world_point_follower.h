#pragma once
#include "platform/core/component.h"
#include "platform/core/data/fields.h"
#include "platform/core/handle.h"
#include "platform/core/math/vector.h"

namespace engine {
class Transform;
}

namespace game {

// Keeps a rectangle of the screen interface over a point of the world (a label under a
// character), wherever the screen's shape puts that point. offset is in canvas units.
class WorldPointFollower : public engine::Component {
 public:
  engine::Handle<engine::Transform> target;
  engine::Vector2 offset;

  void Awake() override;
  void LateUpdate() override;

  ENGINE_FIELDS(target, offset);
};

}  // namespace game
