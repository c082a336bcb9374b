/*
 * Turns a sphere collider's local centre and radius into the world shape used by the contact and
 * ray tests. Both the setter and the shape building check the radius, and a bad one is reported
 * instead of being used.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

#include "platform/physics/shape_geometry.h"
#include "platform/physics/shape_values.h"
#include "platform/scene/transform.h"

namespace engine {

using namespace physics_detail;

void SphereCollider::SetRadius(float radius) {
  if (!IsPositive(radius)) {
    RefuseValue(physics_detail::Describe("a radius of", radius));
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

// When this returns false, shape may be partly filled and must not be used; problem holds the
// reason.
bool SphereCollider::BuildShape(const Transform& transform, WorldShape& shape, std::string& problem) const {
  if (!IsPositive(radius_)) {
    problem = physics_detail::Describe("a radius of", radius_);
    return false;
  }
  const Vector3 scale = Absolute(transform.lossyScale());
  shape.kind = ShapeKind::Sphere;
  shape.center = transform.localToWorldMatrix().MultiplyPoint3x4(center_);
  // Both ends sit on the centre, giving the zero-length core that the rounded tests expect.
  shape.segmentA = shape.segmentB = shape.center;
  // Absolute scale keeps mirrored objects valid: radius 0.5 under scale (1, -3, 2) becomes 1.5.
  shape.radius = radius_ * std::max({scale.x, scale.y, scale.z});
  if (!IsFinite(shape.center) || !IsPositive(shape.radius)) {
    problem = "a transform that gives no usable sphere (zero scale or non-finite pose)";
    return false;
  }
  return true;
}

ENGINE_REGISTER_COMPONENT(SphereCollider);

}  // namespace engine
