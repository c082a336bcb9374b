/*
 * Turns a box's local centre and edge lengths into a world-space centre, half extents and three
 * axes. A size that SetSize refuses leaves the old one in place, while BuildShape returns false
 * and puts the reason in problem.
 */
#include "platform/physics/box_collider.h"

#include "platform/physics/shape_geometry.h"
#include "platform/physics/shape_values.h"
#include "platform/scene/transform.h"

namespace engine {

using namespace physics_detail;

void BoxCollider::SetSize(const Vector3& size) {
  if (!IsPositive(size.x) || !IsPositive(size.y) || !IsPositive(size.z)) {
    RefuseValue(physics_detail::Describe("a size of", size));
    return;
  }
  size_ = size;
  ShapeChanged();
}

bool BoxCollider::BuildShape(const Transform& transform, WorldShape& shape, std::string& problem) const {
  if (!IsPositive(size_.x) || !IsPositive(size_.y) || !IsPositive(size_.z)) {
    problem = physics_detail::Describe("a size of", size_);
    return false;
  }
  const Quaternion rotation = transform.rotation();
  shape.kind = ShapeKind::Box;
  shape.center = transform.localToWorldMatrix().MultiplyPoint3x4(center_);
  // The absolute scale keeps a mirrored transform usable: size (2, 4, 6) under scale (-1, 1, 0.5)
  // gives half extents (1, 2, 1.5).
  shape.halfExtents = Vector3::Scale(size_, Absolute(transform.lossyScale())) * 0.5f;
  shape.axis[0] = rotation * Vector3::right();
  shape.axis[1] = rotation * Vector3::up();
  shape.axis[2] = rotation * Vector3::forward();
  shape.segmentA = shape.segmentB = shape.center;
  shape.radius = 0;
  // Checked only after shape is filled, so on this failure its contents must not be used.
  if (!IsFinite(shape.center) || !IsPositive(shape.halfExtents.x) || !IsPositive(shape.halfExtents.y) ||
      !IsPositive(shape.halfExtents.z) || !IsFinite(shape.axis[0]) || !IsFinite(shape.axis[1])) {
    problem = "a transform that gives no usable box (zero scale or non-finite pose)";
    return false;
  }
  return true;
}

ENGINE_REGISTER_COMPONENT(BoxCollider);

}  // namespace engine
