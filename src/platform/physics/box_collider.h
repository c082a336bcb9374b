#pragma once
#include "platform/data/fields.h"
#include "platform/physics/collider.h"

namespace engine {

// An oriented box: size along the collider's own axes, scaled by its transform.
class BoxCollider final : public Collider {
 public:
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);  // every edge must be positive and finite

  ENGINE_FIELDS(center_, size_, isTrigger_);

 protected:
  bool BuildShape(const Transform& transform, physics_detail::WorldShape& shape,
                  std::string& problem) const override;

 private:
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
