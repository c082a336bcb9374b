#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math/vector.h"

namespace engine {

class Collider;

struct RaycastHit {
  Handle<Collider> collider;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

// Settings and queries of the world's physics.
namespace Physics {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;

Vector3 gravity();
void SetGravity(const Vector3& gravity);  // non-finite values are refused

// The two colliders pass through each other (and never trigger each other) while set.
// The setting ends when either collider is destroyed.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool IsIgnoringCollision(const Collider& a, const Collider& b);

// The layer collision matrix, filled by the app from project settings. Everything collides
// until told otherwise; layers outside 0..31 always collide.
void SetLayerCollision(int layerA, int layerB, bool collide);
bool LayersCollide(int layerA, int layerB);
void ResetLayerCollisions();

// Queries see colliders as of the last step or the last change of their transforms.
// layerMask has bit n set for layer n; triggers are skipped unless asked for.
std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  uint32_t layerMask = kAllLayers, bool includeTriggers = false);
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = kAllLayers,
                                     bool includeTriggers = false);

}  // namespace Physics
}  // namespace engine
