#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/scene/component.h"

namespace engine {

class Rigidbody;
class Transform;
namespace physics_detail {
class PhysicsScene;
struct WorldShape;
}  // namespace physics_detail

// A shape that takes part in physics: solid (bodies stop at it) or a trigger (things pass
// through and the trigger reports entering and leaving). It moves with the nearest
// Rigidbody on its object or an ancestor; without one it is static, though moving its
// transform still moves it. Switching it off (or its object) drops its contacts without
// exit calls.
class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool isTrigger);
  // Offset of the shape in the collider's own space.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);  // non-finite values are refused
  // The body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLayerChanged() override;

 protected:
  // Fills the world shape from the collider's transform; returns false and says why when
  // its values (or its transform) cannot make a shape.
  virtual bool BuildShape(const Transform& transform, physics_detail::WorldShape& shape,
                          std::string& problem) const = 0;
  // Call after any change of a shape value.
  void ShapeChanged();
  // Logs one line naming this collider and refuses the value.
  void RefuseValue(const std::string& what) const;

  Vector3 center_;
  bool isTrigger_ = false;

 private:
  friend class physics_detail::PhysicsScene;
  int slot_ = -1;
  int ignoreLinks_ = 0;
};

struct ContactPoint {
  Vector3 point;
  // Points from the other collider towards the one receiving the call.
  Vector3 normal;
  // Negative while the shapes overlap.
  float separation = 0;
};

// The points of one contact, held in place: a pair of shapes meets at its deepest point,
// so a collision carries one, and telling of it allocates nothing.
class ContactPoints {
 public:
  static constexpr std::size_t kMaxPoints = 1;
  // Refused (left out) beyond kMaxPoints.
  void push_back(const ContactPoint& point) {
    if (count_ < kMaxPoints) points_[count_++] = point;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const ContactPoint& operator[](std::size_t i) const { return points_[i]; }
  const ContactPoint& front() const { return points_[0]; }
  const ContactPoint* begin() const { return points_.data(); }
  const ContactPoint* end() const { return points_.data() + count_; }

 private:
  std::array<ContactPoint, kMaxPoints> points_{};
  std::size_t count_ = 0;
};

// What a collision-enter call receives: the other side of the contact.
struct Collision {
  Handle<Collider> collider;
  // Empty when the other collider is static.
  Handle<Rigidbody> rigidbody;
  // The other body's object, or the other collider's object when it has no body.
  Handle<GameObject> gameObject;
  // Velocity of the other side relative to the receiver when they met.
  Vector3 relativeVelocity;
  ContactPoints contacts;

  Transform* transform() const;
};

}  // namespace engine
