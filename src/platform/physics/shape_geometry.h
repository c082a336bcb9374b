#pragma once
// World-space shapes and the exact tests between them, shared by the step and the queries.
// Internal to the physics folder: game code talks to colliders and Physics:: instead.
#include <optional>

#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"

namespace engine::physics_detail {

enum class ShapeKind { Sphere, Capsule, Box };

struct Aabb {
  Vector3 min;
  Vector3 max;
  // Inline, as Overlaps: the step works out every collider's box with them.
  Aabb Expanded(float margin) const {
    const Vector3 m{margin, margin, margin};
    return {min - m, max + m};
  }
  Aabb Swept(Vector3 motion) const { return {Vector3::Min(min, min + motion), Vector3::Max(max, max + motion)}; }
  // Inline: the broad phase calls it for every box that shares a cell with another.
  friend bool Overlaps(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
  }
};

// A sphere is a capsule whose core segment has no length; a box is a centre, three unit
// axes and half extents along them.
struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vector3 center;
  Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  Vector3 halfExtents;
  Vector3 segmentA;
  Vector3 segmentB;
  float radius = 0;

  Aabb Bounds() const;
  void Translate(Vector3 offset);
};

// Closest approach of two shapes. normal points from the first shape to the second;
// separation is negative while they overlap. point lies midway between the surfaces.
struct ShapeContact {
  Vector3 normal;
  float separation = 0;
  Vector3 point;
};

// Empty when the shapes are farther apart than maxSeparation.
std::optional<ShapeContact> ContactBetween(const WorldShape& a, const WorldShape& b, float maxSeparation);

struct RayHitOnShape {
  float distance = 0;
  Vector3 normal;
};
// direction is a unit vector; rays starting inside a shape hit it at distance 0.
std::optional<RayHitOnShape> RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction,
                                          float maxDistance);

}  // namespace engine::physics_detail
