#pragma once
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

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
