#pragma once
// Where an upright capsule stands, worked out without its matrices. The crowd's humans turn
// every step, so their capsules are rebuilt every step; but a capsule on its object's origin,
// straight above its parent's origin, with every rotation up to the root turning about the
// up axis alone, is the same shape whatever the yaws: the rotations' sideways parts are
// zeros and meet only zeros in the sums that place it. Internal to the physics folder.
#include <optional>

#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"

namespace engine {
class Transform;
}

namespace engine::physics_detail {

// Turns about the up axis alone: no share of the rotation leans sideways.
inline bool TurnsAboutUpOnly(const Quaternion& q) { return q.x == 0 && q.z == 0; }

// The world position of the transform, equal to the bit to Transform::position(), when it
// and every transform above it turn about the up axis alone and it sits straight above its
// parent's origin (no sideways offset); otherwise empty. Its world up axis is then
// (0, 1, 0) to the bit.
std::optional<Vector3> UprightPosition(const Transform& transform);

}  // namespace engine::physics_detail
