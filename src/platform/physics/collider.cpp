/*
 * Colliders keep their own values here, while the shared physics scene holds the list of live
 * ones: enabling adds a collider, disabling takes it out, and destruction also ends its ignore
 * settings. A setter stores its value before reporting the change, which only marks the world
 * shape stale; the next step or query rebuilds it.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/base/debug_log.h"
#include "platform/physics/physics_scene.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {

void Collider::SetTrigger(bool isTrigger) {
  isTrigger_ = isTrigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
    RefuseValue("a non-finite center");
    return;
  }
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return physics_detail::PhysicsScene::Get().BodyOf(*this); }

void Collider::OnEnable() { physics_detail::PhysicsScene::Get().AddCollider(*this); }
void Collider::OnDisable() { physics_detail::PhysicsScene::Get().RemoveCollider(*this); }
void Collider::OnDestroy() { physics_detail::PhysicsScene::Get().ForgetCollider(*this); }

void Collider::OnLayerChanged() { physics_detail::PhysicsScene::Get().LayerChanged(*this); }

void Collider::ShapeChanged() { physics_detail::PhysicsScene::Get().ShapeChanged(*this); }

void Collider::RefuseValue(const std::string& what) const {
  Debug::LogError("physics: " + typeName() + " on '" + gameObject().name() + "' refused " + what);
}

// Gives null when the handle no longer resolves, so a collision kept after its callback needs a
// check.
Transform* Collision::transform() const {
  GameObject* o = gameObject.Get();
  return o ? &o->transform() : nullptr;
}

}  // namespace engine
