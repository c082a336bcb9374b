/*
 * Ends an object's life through a trigger exit. The team id read at start decides whose exit
 * counts, and the first one that passes the checks starts a tween whose completion destroys the
 * object. A second component returns its object to the pool on destruction.
 */
#include "leftovers/stand_controller.h"

#include "characters/leader.h"
#include "characters/team.h"
#include "platform/physics/collider.h"
#include "platform/pool/object_pool.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace game {

void StandController::Start() {
  if (auto* team = GetComponentInParent<Team>()) teamID = team->id;
}

void StandController::OnTriggerExit(engine::Collider& other) {
  if (shrinking_ || !other.gameObject().CompareTag(kPlayerTag)) return;
  auto* leader = other.GetComponentInParent<Leader>();
  if (!leader || !leader->team || leader->team->id != teamID) return;
  if (leader->state != Leader::Status::Active || !leader->isActiveAndEnabled()) return;
  // Set before the tween starts, so another exit during the 0.4 seconds cannot start a second one.
  shrinking_ = true;
  engine::Tweens::Scale(transform(), 0.0f, kShrinkSeconds).OnComplete([this] {
    engine::World::Current().Destroy(gameObject());
  });
}

void PoolDestroyer::OnDestroy() { engine::ObjectPool::Return(gameObject()); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::StandController);
ENGINE_REGISTER_COMPONENT(game::PoolDestroyer);
