#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/shape_geometry.h"
#include "platform/physics/shape_values.h"
#include "platform/physics/upright_placement.h"
#include "platform/scene/transform.h"

namespace engine {

using namespace physics_detail;

void CapsuleCollider::SetRadius(float radius) {
  if (!IsPositive(radius)) {
    RefuseValue(physics_detail::Describe("a radius of", radius));
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!IsPositive(height)) {
    RefuseValue(physics_detail::Describe("a height of", height));
    return;
  }
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
  direction_ = direction;
  ShapeChanged();
}

namespace {

bool Plain(float coordinate) { return coordinate != 0 && std::isfinite(coordinate); }

// The world point of the collider's centre. A centre at the transform's origin is the
// world position, which the whole matrix gives too: its rotation and scale columns meet
// the centre's zeros, and zeros added to a coordinate that is not zero leave it as it is.
// So most capsules, which sit on their object's origin, are placed without working out
// their matrix, which nothing else reads when nothing draws. A coordinate of zero, whose
// sign the zeros could flip, or one not finite, goes the long way.
Vector3 CenterInWorld(const Transform& transform, const Vector3& center) {
  if (center.x == 0 && center.y == 0 && center.z == 0) {
    const Vector3 position = transform.position();
    if (Plain(position.x) && Plain(position.y) && Plain(position.z)) return position;
  }
  return transform.localToWorldMatrix().MultiplyPoint3x4(center);
}

// An upright capsule on its object's origin whose object only ever turns about the up
// axis (a human of the crowd) is placed from the local poses alone, as the same sums give.
bool PlaceUpright(const Transform& transform, const Vector3& center, Vector3& position) {
  if (center.x != 0 || center.y != 0 || center.z != 0) return false;
  const auto upright = UprightPosition(transform);
  if (!upright || !Plain(upright->x) || !Plain(upright->y) || !Plain(upright->z)) return false;
  position = *upright;
  return true;
}

}  // namespace

bool CapsuleCollider::BuildShape(const Transform& transform, WorldShape& shape, std::string& problem) const {
  if (!IsPositive(radius_) || !IsPositive(height_)) {
    problem = physics_detail::Describe("a radius of", radius_) + physics_detail::Describe(" and a height of", height_);
    return false;
  }
  const Vector3 scale = Absolute(transform.lossyScale());
  // The scale along the axis, and the larger of the two across it (the next axis first).
  float alongScale = scale.y, across = std::max(scale.z, scale.x);
  Vector3 localAxis{0.0f, 1.0f, 0.0f};
  if (direction_ == Direction::X) {
    alongScale = scale.x;
    across = std::max(scale.y, scale.z);
    localAxis = {1.0f, 0.0f, 0.0f};
  } else if (direction_ == Direction::Z) {
    alongScale = scale.z;
    across = std::max(scale.x, scale.y);
    localAxis = {0.0f, 0.0f, 1.0f};
  }
  shape.kind = ShapeKind::Capsule;
  Vector3 axis;
  if (direction_ == Direction::Y && PlaceUpright(transform, center_, shape.center)) {
    axis = localAxis;
  } else {
    shape.center = CenterInWorld(transform, center_);
    axis = transform.rotation() * localAxis;
  }
  shape.radius = radius_ * across;
  const float halfCore = std::max(0.0f, height_ * alongScale * 0.5f - shape.radius);
  shape.segmentA = shape.center - axis * halfCore;
  shape.segmentB = shape.center + axis * halfCore;
  if (!IsFinite(shape.segmentA) || !IsFinite(shape.segmentB) || !IsPositive(shape.radius)) {
    problem = "a transform that gives no usable capsule (zero scale or non-finite pose)";
    return false;
  }
  return true;
}

ENGINE_ENUM_NAMES(CapsuleCollider::Direction, X, Y, Z);
ENGINE_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace engine
