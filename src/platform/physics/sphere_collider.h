#pragma once
#include "platform/data/fields.h"
#include "platform/physics/collider.h"

namespace engine {

// A sphere; its radius grows with the largest axis of the transform's scale.
class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);  // must be positive and finite

  ENGINE_FIELDS(center_, radius_, isTrigger_);

 protected:
  bool BuildShape(const Transform& transform, physics_detail::WorldShape& shape,
                  std::string& problem) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
