/*
 * Implements the vector operations that are not inline in the header: lengths, directions, angles,
 * interpolation, projection, indexing and printing. Rules common to several vector sizes live in
 * private templates and a shared angle helper, and the public methods forward to them so the sizes
 * cannot drift apart. Vectors too short to carry a direction yield a zero vector or a zero angle
 * rather than a division by almost nothing. The functions keep no state between calls.
 */
#include "platform/base/math/vector.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/base/math/mathf.h"

namespace engine {

namespace {

// Shorter than this a vector has no usable direction.
constexpr float kMinNormalizeLength = 1e-5f;
// Below this product of squared lengths an angle is meaningless.
constexpr float kMinAngleSqrLengths = 1e-15f;

// Takes one square root of the product of the squared lengths instead of two separate roots. (1,
// 0) against (1, 1) gives 1 / 1.414 = 0.707, or 45 degrees. The clamp stops rounding from pushing
// acos out of its domain.
float AngleFromDot(float dot, float sqrLengthA, float sqrLengthB) {
  const float lengths = std::sqrt(sqrLengthA * sqrLengthB);
  if (lengths < std::sqrt(kMinAngleSqrLengths)) return 0.0f;
  return std::acos(Mathf::Clamp(dot / lengths, -1.0f, 1.0f)) * Mathf::kRad2Deg;
}

// The rules the vector types share, written once for any of them.
template <class V>
V NormalizedOf(const V& v) {
  const float length = v.magnitude();
  // Returning an exact zero lets callers such as Quaternion::LookRotation detect a missing
  // direction with ==.
  return length > kMinNormalizeLength ? v / length : V::zero();
}

template <class V>
V MoveTowardsOf(V current, V target, float maxDistanceDelta) {
  const V toTarget = target - current;
  const float distance = toTarget.magnitude();
  // Returning target itself makes arrival exact, so == holds afterwards, and the zero-distance
  // test prevents dividing by zero below. Moving from 0 to 10 by 3 visits 3, 6, 9 and then 10. A
  // negative delta skips the arrival test and moves away from the target.
  if (distance == 0.0f || (maxDistanceDelta >= 0.0f && distance <= maxDistanceDelta)) return target;
  return current + toTarget / distance * maxDistanceDelta;
}

// Comparing squares avoids a square root for vectors already within the limit. (3, 4) limited to 2
// has 25 > 4, so it becomes (0.6, 0.8) * 2 = (1.2, 1.6). maxLength should not be negative, since
// squaring hides its sign.
template <class V>
V ClampMagnitudeOf(V v, float maxLength) {
  if (v.sqrMagnitude() <= maxLength * maxLength) return v;
  return v.normalized() * maxLength;
}

}  // namespace

// Because this never returns, the default cases of the index operators need no return value. size
// must be at least 1, or size - 1 wraps around.
void ThrowBadVectorIndex(size_t index, size_t size) {
  throw std::out_of_range("vector index " + std::to_string(index) + " outside 0.." + std::to_string(size - 1));
}

float& Vector2::operator[](size_t index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    default: ThrowBadVectorIndex(index, 2);
  }
}

// The cast only reuses the switch of the writable overload; the component is returned by value and
// nothing is modified.
float Vector2::operator[](size_t index) const { return const_cast<Vector2&>(*this)[index]; }

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const { return NormalizedOf(*this); }

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Rounding can leave the result at t = 1 a few bits away from b, and a t outside [0, 1]
// extrapolates.
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }

float Vector2::Angle(Vector2 from, Vector2 to) {
  return AngleFromDot(Dot(from, to), from.sqrMagnitude(), to.sqrMagnitude());
}

// Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
Vector2 Vector2::Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }

Vector2 Vector2::Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

Vector3 Vector3::normalized() const { return NormalizedOf(*this); }

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }

float Vector3::Angle(Vector3 from, Vector3 to) {
  return AngleFromDot(Dot(from, to), from.sqrMagnitude(), to.sqrMagnitude());
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqrLength = onNormal.sqrMagnitude();
  if (sqrLength < Mathf::kEpsilon * Mathf::kEpsilon) return zero();
  // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2, 0,
  // 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

// A plane normal without length leaves v unchanged, because Project then returns zero.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// normal must have unit length, since nothing here divides its length out. Direction (1, -1, 0)
// against normal (0, 1, 0) has dot -1 and bounces to (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

float& Vector4::operator[](size_t index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: ThrowBadVectorIndex(index, 4);
  }
}

float Vector4::operator[](size_t index) const { return const_cast<Vector4&>(*this)[index]; }

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

// w counts towards the length like the other components, so this is not a division by w.
Vector4 Vector4::normalized() const { return NormalizedOf(*this); }

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

// Number formatting such as precision comes from the caller's stream settings.
std::ostream& operator<<(std::ostream& out, Vector2 v) {
  return out << '(' << v.x << ", " << v.y << ')';
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& out, Vector4 v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
