#pragma once

#include <iosfwd>

#include "platform/base/math/vector.h"

// Rotations as unit quaternions, in the left-handed world (x right, y up, z forward).
// Positive angles: about x the forward axis pitches down, about y forward turns towards
// right, about z right rolls towards up. Angles are in degrees.
namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  // Applies z (roll) first, then x (pitch), then y (yaw).
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Euler(float x, float y, float z);
  // Euler angles reproducing this rotation, each in [0, 360). At a pitch of +-90 degrees
  // the roll is folded into the yaw and comes back as 0.
  Vector3 eulerAngles() const;

  // A zero axis gives Identity.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Angle in [0, 360]; Identity reports 0 degrees about the x axis.
  void ToAngleAxis(float& degrees, Vector3& axis) const;

  // Rotation whose forward is along forward and whose up is as close to up as possible.
  // A zero forward gives Identity; a forward parallel to up still gives a rotation that
  // faces forward, with the roll chosen so that up stays in a stable plane.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Shortest rotation taking direction from onto direction to.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  static Quaternion Inverse(Quaternion q);
  Quaternion normalized() const;
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees of the rotation taking a to b, in [0, 180].
  static float Angle(Quaternion a, Quaternion b);

  // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc; t is clamped. Cheaper than Slerp.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

// a * b rotates by b first, then by a.
// Inline: world poses and physics shapes chain these thousands of times a step.
inline Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Vector3 operator*(Quaternion rotation, Vector3 point) {
  const Vector3 axis{rotation.x, rotation.y, rotation.z};
  const Vector3 t = Vector3::Cross(axis, point) * 2.0f;
  return point + t * rotation.w + Vector3::Cross(axis, t);
}
// Same rotation within float noise; q and -q count as equal since they rotate alike.
bool operator==(Quaternion a, Quaternion b);
std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace engine
