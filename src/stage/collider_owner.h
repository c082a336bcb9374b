#pragma once
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace game {

// The component of type T that hears of a collider's contacts: on the collider's object,
// else on the object of the body it moves with, as the physics tells them.
template <class T>
T* OwnerOf(const engine::Collider& part) {
  if (T* own = part.gameObject().GetComponent<T>()) return own;
  const engine::Rigidbody* body = part.attachedRigidbody();
  return body ? body->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace game
