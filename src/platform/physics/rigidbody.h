#pragma once
#include <cstdint>
#include <optional>

#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

namespace physics_detail {
class PhysicsScene;
}

// Axes along which a body may not move or turn, in world space.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

// A body moved by the physics step: gravity, velocity and contacts move it, and its pose is
// written to its transform after every step. Colliders on its object and its children move
// with it. A kinematic body is moved only by MovePosition / MoveRotation or its transform,
// and pushes dynamic bodies without being pushed. Contacts change velocities only; turning
// comes from MoveRotation, SetRotation or the angular velocity.
class Rigidbody final : public Component {
 public:
  const Vector3& velocity() const { return velocity_; }
  void SetVelocity(const Vector3& velocity);  // non-finite values are refused
  // Radians per second about each world axis.
  const Vector3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vector3& radiansPerSecond);
  float mass() const { return mass_; }
  void SetMass(float mass);  // must be positive and finite
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool isKinematic) { isKinematic_ = isKinematic; }
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // The pose of the body, which is its transform's world pose.
  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports at once.
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  // Takes effect in the next step. A kinematic body travels there and pushes what is in
  // the way; a dynamic one is placed there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  ENGINE_FIELDS(mass_, useGravity_, isKinematic_, constraints_);

 private:
  friend class physics_detail::PhysicsScene;
  bool Refuse(bool valueIsBad, const char* what) const;

  float mass_ = 1;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  std::optional<Vector3> pendingPosition_;
  std::optional<Quaternion> pendingRotation_;
  int slot_ = -1;
  bool reportedBadPose_ = false;
};

}  // namespace engine
