/*
 * Builds rotations from angles, axes or directions, reads them back as angles, and blends between
 * them. A quaternion and its negation turn things alike, so comparisons take the absolute dot
 * product and blends flip one operand when the dot is negative. The dot of two unit quaternions is
 * the cosine of half the angle between them, which is why angles are halved on the way in and
 * doubled on the way out. Input with no usable length or direction falls back to Identity, so a
 * division by almost zero is not reached.
 */
#include "platform/base/math/quaternion.h"

#include <cmath>
#include <ostream>

#include "platform/base/math/mathf.h"

namespace engine {

namespace {

// Above this |dot| two quaternions describe the same rotation to float precision.
constexpr float kSameRotationDot = 1.0f - 1e-6f;
// Above this dot Slerp falls back to a normalised lerp to avoid dividing by sin(~0).
constexpr float kSlerpLinearDot = 0.9995f;
// |sin(pitch)| above this is treated as gimbal lock when reading Euler angles.
constexpr float kGimbalLockSinPitch = 0.9999995f;

// Wraps a degree value into [0, 360), folding the -0 and 360 that float rounding produces.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // A tiny negative such as -1e-9 rounds to exactly 360 after the addition above, which would
  // break the half-open range. The == 0 test also matches -0.
  if (wrapped >= 360.0f || wrapped == 0.0f) wrapped = 0.0f;
  return wrapped;
}

// Rotation whose columns are the given orthonormal right, up and forward axes.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  const float trace = right.x + up.y + forward.z;
  Quaternion q;
  // The trace equals 4w² - 1, so a positive one means w is large enough to divide by. The other
  // branches solve for the component with the largest diagonal entry instead, keeping s well away
  // from zero. A half turn about y has diagonal (-1, 1, -1): the up.y branch gives s = 4 and y =
  // 1, where the first branch would have divided by zero.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
  } else if (right.x > up.y && right.x > forward.z) {
    const float s = std::sqrt(1.0f + right.x - up.y - forward.z) * 2.0f;
    q = {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
  } else if (up.y > forward.z) {
    const float s = std::sqrt(1.0f + up.y - right.x - forward.z) * 2.0f;
    q = {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
  } else {
    const float s = std::sqrt(1.0f + forward.z - right.x - up.y) * 2.0f;
    q = {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
  }
  return q.normalized();
}

Vector3 AnyPerpendicular(Vector3 v) {
  const Vector3 candidate = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
  return Vector3::Cross(v, candidate).normalized();
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) *
         AngleAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  // Entries of the rotation matrix Ry * Rx * Rz that isolate each angle.
  const float sinPitch = Mathf::Clamp(-2.0f * (q.y * q.z - q.w * q.x), -1.0f, 1.0f);
  // The clamp above matters because rounding can push the sine just past 1, and asin would then
  // return NaN.
  const float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::fabs(sinPitch) < kGimbalLockSinPitch) {
    yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // At +-90 degrees of pitch both arguments of the usual yaw and roll formulas shrink to about
    // zero. Yaw is read from the rotated right axis instead, which is valid once roll is fixed at
    // 0.
    yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    roll = 0.0f;
  }
  return {WrapDegrees(pitch * Mathf::kRad2Deg), WrapDegrees(yaw * Mathf::kRad2Deg),
          WrapDegrees(roll * Mathf::kRad2Deg)};
}

// The axis may have any length above the normalising limit. For 90 degrees about up the half angle
// is 45, giving (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 unit = axis.normalized();
  if (unit == Vector3::zero()) return Identity();
  const float half = degrees * Mathf::kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  const Quaternion q = normalized();
  const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
  degrees = 2.0f * std::acos(w) * Mathf::kRad2Deg;
  const float s = std::sqrt(1.0f - w * w);
  // s is the sine of the half angle and also the length of the vector part, so dividing by it
  // yields a unit axis. Near zero the axis is undefined and x stands in.
  axis = s < Mathf::kEpsilon ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return Identity();
  Vector3 right = Vector3::Cross(up, f).normalized();
  if (right == Vector3::zero()) {
    // Looking along up: keep the turn that brings world forward onto f, which leaves
    // the camera rolled as little as possible.
    return FromToRotation(Vector3::forward(), f);
  }
  // Up is rebuilt from f and right, so the basis stays orthonormal even when the caller's up is
  // not perpendicular to forward.
  return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return Identity();
  const float dot = Vector3::Dot(a, b);
  // For opposite directions the cross product and 1 + dot both vanish, leaving nothing to
  // normalise. Any perpendicular axis serves for the half turn, whose w is cos(90) = 0.
  if (dot < -kSameRotationDot) {
    const Vector3 axis = AnyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vector3 axis = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle); their ratio is tan(angle /
  // 2), so normalising gives the half-angle form without trigonometry. Forward to right gives (0,
  // 1, 0, 1), which becomes 90 degrees about y.
  return Quaternion{axis.x, axis.y, axis.z, 1.0f + dot}.normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float sqrLength = Dot(q, q);
  if (sqrLength < Mathf::kEpsilon) return Identity();
  // Dividing the conjugate by the squared length makes this a true inverse for non-unit
  // quaternions too.
  return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

Quaternion Quaternion::normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  if (length < Mathf::kEpsilon) return Identity();
  return {x / length, y / length, z / length, w / length};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float dot = std::fmin(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // Differences below about 0.16 degrees report exactly 0, which RotateTowards tests for before
  // dividing.
  if (dot > kSameRotationDot) return 0.0f;
  return 2.0f * std::acos(dot) * Mathf::kRad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = a.normalized();
  b = b.normalized();
  float dot = Dot(a, b);
  // Negating b keeps its rotation but selects the shorter arc.
  if (dot < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float weightA, weightB;
  if (dot > kSlerpLinearDot) {
    weightA = 1.0f - t;
    weightB = t;
  } else {
    const float theta = std::acos(dot);
    const float sinTheta = std::sin(theta);
    // With rotations 90 degrees apart, theta is 45 degrees, and t = 0.5 gives both weights 0.383 /
    // 0.707 = 0.541. A t outside [0, 1] extrapolates along the same arc.
    weightA = std::sin((1.0f - t) * theta) / sinTheta;
    weightB = std::sin(t * theta) / sinTheta;
  }
  return Quaternion{weightA * a.x + weightB * b.x, weightA * a.y + weightB * b.y,
                    weightA * a.z + weightB * b.z, weightA * a.w + weightB * b.w}
      .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // The inputs are blended as given, so unequal lengths would skew the result towards the longer
  // one.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Quaternion{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                    a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot, while a
  // negative limit turns away from the target.
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

// Expects unit operands, because the dot product also scales with their lengths.
bool operator==(Quaternion a, Quaternion b) {
  return std::fabs(Quaternion::Dot(a, b)) > kSameRotationDot;
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
  return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
