/*
 * Turns trigger and collision callbacks into debug log lines that name both objects with their
 * tags. Trigger lines are written unconditionally, while collision lines can be switched off and
 * need the other object to still resolve.
 */
#include "platform/physics/demo/playground_contact_log.h"

#include <string>

#include "platform/base/debug_log.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

namespace engine {
namespace {

std::string NameAndTag(const GameObject& o) { return "'" + o.name() + "' (" + o.tag() + ")"; }

}  // namespace

void PlaygroundContactLog::OnTriggerEnter(Collider& other) {
  Debug::Log("physics playground: " + NameAndTag(gameObject()) + " trigger enter with " +
             NameAndTag(other.gameObject()));
}

void PlaygroundContactLog::OnTriggerExit(Collider& other) {
  Debug::Log("physics playground: " + NameAndTag(gameObject()) + " trigger exit with " +
             NameAndTag(other.gameObject()));
}

void PlaygroundContactLog::OnCollisionEnter(const Collision& collision) {
  if (!logCollisions || !collision.gameObject) return;
  // A collision that carries no point is still logged, with a zero normal, because front() would
  // then return an entry nobody filled in.
  const Vector3 normal = collision.contacts.empty() ? Vector3::zero() : collision.contacts.front().normal;
  Debug::Log("physics playground: " + NameAndTag(gameObject()) + " collision enter with " +
             NameAndTag(*collision.gameObject) + ", normal (" + std::to_string(normal.x) + ", " +
             std::to_string(normal.y) + ", " + std::to_string(normal.z) + ")");
}

ENGINE_REGISTER_COMPONENT(PlaygroundContactLog);

}  // namespace engine
