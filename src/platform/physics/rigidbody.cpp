/*
 * Guards what may enter a body's state and ties the body to the physics scene while it is enabled.
 * The setters for velocities, mass and pose log a bad value and keep the old one; values from a
 * scene file bypass them, so mass and velocity are repaired on awakening. Setting a pose writes
 * the transform at once, while moving only leaves a target pending.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/base/debug_log.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/shape_values.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {
namespace {

// Awake's log message spells this value out as 1, so the two must change together.
constexpr float kDefaultMass = 1.0f;

const std::pair<const char*, RigidbodyConstraints> kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

// A zero quaternion is finite but cannot be normalized, which the callers do next, hence the
// length test.
bool IsFiniteRotation(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
         Quaternion::Dot(q, q) > 0;
}

}  // namespace

// Constraint flags in files: a name, a list of names, or the flag bits as an integer.
template <>
struct FieldCodec<RigidbodyConstraints> {
  static void Read(RigidbodyConstraints& out, const Json& in, FieldReader& reader) {
    constexpr const char* kExpected = "constraint flags (a name such as \"FreezeRotation\", a list of names, or an integer)";
    auto byName = [&](const Json& item) {
      if (item.is_string())
        for (const auto& [name, value] : kConstraintNames)
          if (item.get_ref<const std::string&>() == name) return value;
      // No value is returned after this call, so it has to leave the function itself.
      reader.Expected(kExpected, item);
    };
    if (in.is_number_unsigned() || in.is_number_integer()) {
      // Read as signed, so a negative number is seen as such and refused; bits outside FreezeAll
      // are refused too, not dropped.
      const auto bits = in.get<int64_t>();
      if (bits < 0 || (bits & ~static_cast<int64_t>(RigidbodyConstraints::FreezeAll)) != 0)
        reader.Expected(kExpected, in);
      out = static_cast<RigidbodyConstraints>(bits);
      return;
    }
    if (in.is_array()) {
      // Gathered aside, so out changes only once the whole list has been read. An empty list gives
      // None, and a repeated name adds nothing.
      RigidbodyConstraints all = RigidbodyConstraints::None;
      for (size_t i = 0; i < in.size(); ++i) {
        FieldReader::Step step(reader, i);
        all = all | byName(in[i]);
      }
      out = all;
      return;
    }
    out = byName(in);
  }
  static Json Write(const RigidbodyConstraints& value, FieldWriter&) {
    Json names = Json::array();
    for (const auto& [name, flag] : kConstraintNames) {
      const auto bits = static_cast<uint32_t>(flag);
      // Only single-bit flags are written: 4 & 3 is 0, so 4 passes, while 6 & 5 is 4, so a
      // combination such as 6 is left to its parts. None becomes an empty list, which Read turns
      // back into None.
      if (bits != 0 && (bits & (bits - 1)) == 0 && HasAll(value, flag)) names.push_back(name);
    }
    return names;
  }
};

// Returns the test's own result, so a caller can report and bail out in one condition.
bool Rigidbody::Refuse(bool valueIsBad, const char* what) const {
  if (valueIsBad) Debug::LogError("physics: Rigidbody on '" + gameObject().name() + "' refused " + what);
  return valueIsBad;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (Refuse(!physics_detail::IsFinite(velocity), "a non-finite velocity")) return;
  velocity_ = velocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  if (Refuse(!physics_detail::IsFinite(radiansPerSecond), "a non-finite angular velocity")) return;
  angularVelocity_ = radiansPerSecond;
}

void Rigidbody::SetMass(float mass) {
  if (Refuse(!physics_detail::IsPositive(mass), "a mass that is not positive")) return;
  mass_ = mass;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  // Unknown bits are dropped silently here, unlike in Read.
  constraints_ = constraints & RigidbodyConstraints::FreezeAll;
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::SetPosition(const Vector3& position) {
  if (Refuse(!physics_detail::IsFinite(position), "a non-finite position")) return;
  // Otherwise a move requested earlier would still be waiting after this jump. A refused position
  // returns before this and leaves that move pending.
  pendingPosition_.reset();
  transform().SetPosition(position);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
  if (Refuse(!IsFiniteRotation(rotation), "a rotation that is not finite or has no length")) return;
  pendingRotation_.reset();
  transform().SetRotation(rotation.normalized());
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (Refuse(!physics_detail::IsFinite(position), "a non-finite position")) return;
  // A later call before the target is used replaces it; targets do not add up.
  pendingPosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (Refuse(!IsFiniteRotation(rotation), "a rotation that is not finite or has no length")) return;
  pendingRotation_ = rotation.normalized();
}

void Rigidbody::Awake() {
  // Values from a scene file arrive without the setters' checks.
  if (Refuse(!physics_detail::IsPositive(mass_), "a mass that is not positive; it weighs 1 instead")) mass_ = kDefaultMass;
  if (Refuse(!physics_detail::IsFinite(velocity_), "a non-finite velocity")) velocity_ = Vector3::zero();
}

// The scene lists bodies by raw pointer, so each one added here must be taken out again by
// OnDisable before it goes away.
void Rigidbody::OnEnable() { physics_detail::PhysicsScene::Get().AddBody(*this); }
void Rigidbody::OnDisable() { physics_detail::PhysicsScene::Get().RemoveBody(*this); }

ENGINE_REGISTER_COMPONENT(Rigidbody);

}  // namespace engine
