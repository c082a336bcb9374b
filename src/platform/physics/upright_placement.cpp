#include "platform/physics/upright_placement.h"

#include "platform/scene/transform.h"

namespace engine::physics_detail {

// A chain of transforms that all turn about the up axis keeps the up axis: each world
// matrix has zeros beside its up column and its up row, and the scale along up as the
// entry where they cross. Those zeros meet the offset's zeros in the sums that place a
// child straight above its parent, and a zero added to a sum that is not a negative zero
// leaves it as it is; what is left of each row is below.
std::optional<Vector3> UprightPosition(const Transform& transform) {
  for (const Transform* t = &transform; t; t = t->parent())
    if (!TurnsAboutUpOnly(t->localRotation())) return std::nullopt;
  const Transform* parent = transform.parent();
  if (!parent) return transform.localPosition();
  const Vector3& offset = transform.localPosition();
  if (offset.x != 0 || offset.z != 0) return std::nullopt;
  const Vector3 base = parent->position();
  const float lifted = 0.0f + parent->lossyScale().y * offset.y;
  return Vector3{0.0f + base.x, lifted + base.y, 0.0f + base.z};
}

}  // namespace engine::physics_detail
