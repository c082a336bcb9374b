/*
 * Forwards the public physics functions to the one shared PhysicsScene, which holds both the
 * settings and the registered colliders. Nothing is stored here, so a setting made through these
 * calls is what the next step reads, and queries look at the same shapes the step uses. Gravity is
 * the one value checked at this level; other arguments are passed on as they come.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/base/debug_log.h"
#include "platform/physics/physics_scene.h"

namespace engine::Physics {

using physics_detail::PhysicsScene;

Vector3 gravity() { return PhysicsScene::Get().gravity; }

void SetGravity(const Vector3& gravity) {
  // A NaN or infinity let through here would enter the velocity of each dynamic body that uses
  // gravity.
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
    Debug::LogError("physics: a non-finite gravity was refused");
    return;
  }
  PhysicsScene::Get().gravity = gravity;
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsScene::Get().IgnoreCollision(a, b, ignore); }
bool IsIgnoringCollision(const Collider& a, const Collider& b) { return PhysicsScene::Get().IsIgnoring(a, b); }

void SetLayerCollision(int layerA, int layerB, bool collide) {
  PhysicsScene::Get().SetLayerCollision(layerA, layerB, collide);
}
bool LayersCollide(int layerA, int layerB) { return PhysicsScene::Get().LayersCollide(layerA, layerB); }
void ResetLayerCollisions() { PhysicsScene::Get().ResetLayerCollisions(); }

std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  uint32_t layerMask, bool includeTriggers) {
  return PhysicsScene::Get().Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
}

std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool includeTriggers) {
  return PhysicsScene::Get().OverlapSphere(center, radius, layerMask, includeTriggers);
}

}  // namespace engine::Physics
