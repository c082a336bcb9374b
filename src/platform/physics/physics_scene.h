#pragma once
// The simulation behind the components: registered colliders and bodies, settings, the step
// and the contact bookkeeping. Internal to the physics folder.
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/base/handle.h"
#include "platform/physics/broad_phase.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_geometry.h"

namespace engine::physics_detail {

class PhysicsScene {
 public:
  // The physics of the engine's one world.
  static PhysicsScene& Get();

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ForgetCollider(Collider& collider);
  void ShapeChanged(Collider& collider);
  void LayerChanged(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  Rigidbody* BodyOf(const Collider& collider) const;

  void Step(float dt);

  Vector3 gravity = {0, -9.81f, 0};
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  void ResetLayerCollisions();
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool IsIgnoring(const Collider& a, const Collider& b) const;

  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                    bool includeTriggers);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask, bool includeTriggers);

  // InstallPhysics raises this number and each hook remembers the value it was given, so a hook
  // steps the scene only while the two are equal.
  uint64_t installGeneration = 0;

 private:
  struct ColliderSlot {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    uint64_t serial = 0;
    uint64_t stamp = 0;
    // The collider's transform's change stamp, read in place.
    const uint64_t* currentStamp = nullptr;
    int layer = 0;  // of the collider's object
    int stepBody = -1;  // the body's place in this step's states, -1 for none: BodyIndex, read once a step
    bool dirty = true;
    bool valid = false;
    bool reported = false;
    WorldShape shape;
    // The broad phase's box of the shape while it does not move, kept until the shape
    // changes: most of the stage stands still.
    bool restBoundsKept = false;
    Aabb restBounds;
  };
  struct BodyState {
    Vector3 start;
    Vector3 position;
    Vector3 velocity;
    Vector3 inverseMass;  // per world axis, zero where frozen
    float fullInverseMass = 0;
    uint32_t velocityChanges = 0;  // counts up whenever the solver changes velocity; only compared for equality
    bool dynamic = false;
    bool valid = false;
  };
  struct Contact {
    int bodyA = -1, bodyB = -1;  // -1: immovable and still
    uint32_t slotA = 0, slotB = 0;
    Vector3 normal;
    float separation = 0;
    Vector3 point;
    Vector3 relativeVelocity;
    float effectiveMass = 0;  // 0 when neither side can move along the normal
    float allowedClosing = 0;  // how fast the gap may close this step
    float normalImpulse = 0;
    Vector3 tangentImpulse;
    // The last solve of it changed nothing, when its bodies' velocities had changed this
    // many times.
    bool settled = false;
    uint32_t changesSeenA = 0, changesSeenB = 0;
  };
  struct Pair {
    uint64_t lo = 0, hi = 0;
    uint32_t slotA = 0, slotB = 0;  // of a and b in this step, while no callback has run
    Handle<Collider> a, b;  // a has the lower serial
    Handle<Rigidbody> bodyA, bodyB;
    ContactPoint contact;   // collisions: normal from a to b
    Vector3 relativeVelocity;  // of b relative to a
    // The two serials alone decide the order, so the same pair matches across steps whatever its
    // contact data. (3, 7) sorts before (3, 9), and both sort before (4, 5).
    friend bool operator<(const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; }
  };

  void ResolveBody(ColliderSlot& slot);
  void RefreshShape(ColliderSlot& slot);
  bool WantsPair(const ColliderSlot& a, const ColliderSlot& b) const;
  int BodyIndex(const ColliderSlot& slot) const;
  Vector3 VelocityOf(int body) const;
  void PrepareBodies(float dt);
  void SolveVelocities(float dt);
  void CorrectPositions();
  void WriteBack();
  void UpdatePairs(std::vector<Pair>& current, std::vector<Pair>& previous, std::vector<Pair>& entered,
                   std::vector<Pair>* exited);
  void Deliver(const std::vector<Pair>& triggerExits, const std::vector<Pair>& triggerEnters,
               const std::vector<Pair>& collisionEnters);
  void DropPairsOf(uint64_t serial);
  bool IsRegistered(const Handle<Collider>& collider, uint64_t serial) const;
  // A pair of two slots, lower serial first; its handles come from GiveHandles.
  Pair PairOf(uint32_t slotA, uint32_t slotB) const;
  void GiveHandles(Pair& pair) const;
  // Stops on broken bookkeeping, once a step where it all holds still (after the pairs are
  // updated, before anyone is told): each slot's collider points back at its slot, each
  // body at its place, each contact at two slots and bodies there are, each list of pairs
  // in strict order (set differences on them need it) with the lower serial first.
  // Compiled out of Release builds.
  void CheckBookkeeping() const;

  std::vector<ColliderSlot> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<BodyState> states_;
  std::vector<Contact> contacts_;
  std::vector<Aabb> bounds_;
  std::vector<PairFilter> filters_;
  std::vector<std::pair<uint32_t, uint32_t>> candidates_;
  std::vector<std::pair<uint32_t, uint32_t>> triggerCandidates_;
  BroadPhase broadPhase_;
  std::vector<Pair> triggerPairs_;
  std::vector<Pair> collisionPairs_;
  // Room reused step after step, so a step allocates nothing once the busiest has been
  // seen: the pairs touching now, those that began or ended, who hears of them, and the
  // bodies moved.
  std::vector<Pair> touchingTriggers_;
  std::vector<Pair> touchingCollisions_;
  std::vector<Pair> triggerEnters_;
  std::vector<Pair> triggerExits_;
  std::vector<Pair> collisionEnters_;
  // A touching pair's key and its place, sorted in place of the pairs themselves.
  struct PairKey {
    uint64_t lo, hi;
    uint32_t place;
  };
  std::vector<PairKey> pairOrder_;
  std::vector<Pair> sortedPairs_;
  std::vector<Handle<Component>> recipients_;
  std::vector<uint8_t> movedBodies_;
  uint64_t nextSerial_ = 1;
  uint32_t layerMatrix_[Physics::kLayerCount];
  // Looked up for every candidate pair of colliders that both ignore some other collider
  // (a crowd's humans and their leader): hashed, not a tree to walk down.
  struct IgnoreKeyHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& key) const {
      return static_cast<size_t>((key.first * 0x9E3779B97F4A7C15ull) ^ (key.second + 0x632BE59BD9B4E019ull + (key.first >> 7)));
    }
  };
  std::unordered_set<std::pair<uint64_t, uint64_t>, IgnoreKeyHash> ignored_;

  PhysicsScene();
};

}  // namespace engine::physics_detail
