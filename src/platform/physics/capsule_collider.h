#pragma once
#include "platform/data/fields.h"
#include "platform/physics/collider.h"

namespace engine {

// A capsule: a cylinder with hemispherical ends along one of the collider's own axes.
// height is end to end, caps included; a height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
 public:
  enum class Direction { X, Y, Z };

  float radius() const { return radius_; }
  void SetRadius(float radius);  // must be positive and finite
  float height() const { return height_; }
  void SetHeight(float height);  // must be positive and finite
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  ENGINE_FIELDS(center_, radius_, height_, direction_, isTrigger_);

 protected:
  bool BuildShape(const Transform& transform, physics_detail::WorldShape& shape,
                  std::string& problem) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Direction direction_ = Direction::Y;
};

}  // namespace engine
