/*
 * Finds the crowd member behind a collider: one on the collider's own object wins over one on its
 * attached body's object.
 */
#include "stage/crowd_member.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace game {

CrowdMember* CrowdMember::Of(const engine::Collider& part) {
  if (CrowdMember* own = part.gameObject().GetComponent<CrowdMember>()) return own;
  const engine::Rigidbody* body = part.attachedRigidbody();
  return body ? body->gameObject().GetComponent<CrowdMember>() : nullptr;
}

}  // namespace game
