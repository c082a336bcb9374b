/*
 * Runs the simulation and answers queries over one shared set of registered colliders and bodies.
 * A step copies body poses into scratch states, refreshes stale world shapes, finds nearby pairs,
 * solves contact velocities, moves and separates the bodies, writes the results back and then
 * tells components what began or ended. Step data is indexed by slot, and slots move when
 * something is removed, so the pairs remembered between steps are identified by serial, and
 * callbacks wait until the step's own work is done.
 */
#include "platform/physics/physics_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/base/debug_check.h"
#include "platform/base/debug_log.h"
#include "platform/base/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine::physics_detail {
namespace {

// Shapes closer than this count as touching, so a body resting on another keeps one
// collision instead of entering again on every step.
constexpr float kContactOffset = 0.01f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Overlap left alone, so resting contacts do not jitter.
constexpr float kPenetrationSlop = 0.005f;
// Share of the remaining overlap removed per position round, and the most per round.
constexpr float kPositionCorrection = 0.5f;
// With the slop and share above, an overlap of 0.045 is pushed by (0.045 - 0.005) * 0.5 = 0.02 in
// a round, and the cap takes over from an overlap of 0.405.
constexpr float kMaxPositionCorrection = 0.2f;
// One friction coefficient for every pair: enough to hold a standing body on a 30 degree
// ramp (tan 30 = 0.58) without stopping bodies that are steered along a floor.
constexpr float kFriction = 0.6f;
// A contact whose normal lies almost along a body's frozen axes cannot be resolved by that
// body without flinging it sideways; below this share of its free mobility it is left out.
constexpr float kMinMobilityShare = 0.05f;
// Guards divisions by near-zero values: it is compared with angular speeds, with sliding speeds
// and also with the inverse mass along a slide.
constexpr float kTinySpeed = 1e-6f;
// The race is a few hundred metres long. Far past this, floats no longer resolve a
// human's width and the broad phase's grid ends.
constexpr float kWorldExtent = 1e6f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The comparison is written negated so that a NaN edge, which fails every comparison, counts as
// outside.
bool WithinWorld(const Aabb& box) {
  for (const float edge : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z})
    if (!(std::fabs(edge) <= kWorldExtent)) return false;
  return true;
}

Vector3 Times(Vector3 a, Vector3 b) { return Vector3::Scale(a, b); }

// Equal to the bit: a zero whose sign flips is a change, as later sums may show it.
bool SameBits(float a, float b) {
  // memcpy rather than std::bit_cast, which the web build's library lacks.
  uint32_t bitsA = 0, bitsB = 0;
  std::memcpy(&bitsA, &a, sizeof a);
  std::memcpy(&bitsB, &b, sizeof b);
  return bitsA == bitsB;
}
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

// For a unit direction this is the inverse mass felt along it, with frozen axes adding nothing.
// Direction (0.6, 0.8, 0) with inverse mass (0.5, 0, 0.5) gives 0.36 * 0.5 = 0.18.
float WeightedSquare(Vector3 direction, Vector3 inverseMass) {
  return direction.x * direction.x * inverseMass.x + direction.y * direction.y * inverseMass.y +
         direction.z * direction.z * inverseMass.z;
}

// Gives 0 for a frozen axis and 1 for a free one, so multiplying a vector by the result removes
// its frozen components.
Vector3 FreeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return {HasAll(c, x) ? 0.0f : 1.0f, HasAll(c, y) ? 0.0f : 1.0f, HasAll(c, z) ? 0.0f : 1.0f};
}

uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
ObjectId Unpack(uint64_t packed) {
  return {static_cast<uint32_t>(packed >> 32), static_cast<uint32_t>(packed & 0xffffffffu)};
}

// The smaller packed id goes first, so (a, b) and (b, a) give the same key and a pair is stored
// once whichever way round it is named. Ids are used instead of pointers because an entry may
// cover a collider that is currently switched off.
std::pair<uint64_t, uint64_t> IgnoreKey(const Collider& a, const Collider& b) {
  const uint64_t x = Pack(a.instanceId()), y = Pack(b.instanceId());
  return {std::min(x, y), std::max(x, y)};
}

bool LayerInRange(int layer) { return layer >= 0 && layer < Physics::kLayerCount; }

}  // namespace

PhysicsScene& PhysicsScene::Get() {
  static PhysicsScene scene;
  return scene;
}

PhysicsScene::PhysicsScene() { ResetLayerCollisions(); }

// Registration ---------------------------------------------------------------------------

void PhysicsScene::AddCollider(Collider& collider) {
  // A slot of -1 means not registered, so adding twice changes nothing.
  if (collider.slot_ >= 0) return;
  collider.slot_ = static_cast<int>(colliders_.size());
  ColliderSlot slot;
  slot.collider = &collider;
  // A serial is handed out anew on each registration. A collider switched off and on again
  // therefore counts as a new one, and the pairs it had before cannot be mistaken for its current
  // ones.
  slot.serial = nextSerial_++;
  // Keeping the address lets the step compare stamps without going through the collider and its
  // transform; it has to stay valid for as long as the slot is registered.
  slot.currentStamp = collider.transform().changeStampAddress();
  slot.layer = collider.gameObject().layer();
  colliders_.push_back(slot);
  ResolveBody(colliders_.back());
}

void PhysicsScene::RemoveCollider(Collider& collider) {
  const int index = collider.slot_;
  if (index < 0) return;
  const uint64_t serial = colliders_[index].serial;
  // The last slot fills the gap, so removal takes the same time wherever the collider sits, but
  // slot order is not kept. If the removed slot is itself the last, the next line writes its own
  // index back, which is why slot_ is set to -1 only afterwards.
  colliders_[index] = colliders_.back();
  colliders_[index].collider->slot_ = index;
  colliders_.pop_back();
  collider.slot_ = -1;
  // The pairs vanish without exit calls. The serial was read before the swap because the slot at
  // this index now belongs to another collider.
  DropPairsOf(serial);
}

// Removes each ignore entry naming this collider and lowers the partner's link count, so that
// ignoreLinks_ stays equal to the number of entries a collider appears in. IsIgnoring relies on
// that count to skip the lookup. Runs at destruction and not at disabling, so the settings survive
// switching a collider off and on.
void PhysicsScene::ForgetCollider(Collider& collider) {
  if (collider.ignoreLinks_ == 0) return;
  const uint64_t own = Pack(collider.instanceId());
  for (auto it = ignored_.begin(); it != ignored_.end();) {
    if (it->first != own && it->second != own) {
      ++it;
      continue;
    }
    const uint64_t partner = it->first == own ? it->second : it->first;
    // A partner that no longer resolves has no count left to correct; the entry is erased all the
    // same.
    if (auto* other = dynamic_cast<Collider*>(Object::Resolve(Unpack(partner)))) --other->ignoreLinks_;
    it = ignored_.erase(it);
  }
  collider.ignoreLinks_ = 0;
}

void PhysicsScene::ShapeChanged(Collider& collider) {
  if (collider.slot_ >= 0) colliders_[collider.slot_].dirty = true;
}

void PhysicsScene::LayerChanged(Collider& collider) {
  if (collider.slot_ >= 0) colliders_[collider.slot_].layer = collider.gameObject().layer();
}

void PhysicsScene::AddBody(Rigidbody& body) {
  if (body.slot_ >= 0) return;
  body.slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
  // Only colliders on the body's object or below it can gain this body. They are resolved afresh
  // instead of being assigned it, because another registered body may sit nearer to them.
  for (ColliderSlot& slot : colliders_)
    if (slot.collider->transform().IsChildOf(body.transform())) ResolveBody(slot);
}

void PhysicsScene::RemoveBody(Rigidbody& body) {
  const int index = body.slot_;
  if (index < 0) return;
  bodies_[index] = bodies_.back();
  bodies_[index]->slot_ = index;
  bodies_.pop_back();
  // The slot must be -1 before the colliders are resolved again, as ResolveBody accepts any body
  // with a slot and would otherwise find this one once more. Its colliders then pass to a
  // registered body further up, or become static.
  body.slot_ = -1;
  for (ColliderSlot& slot : colliders_)
    if (slot.body == &body) ResolveBody(slot);
}

// Walks from the collider's own object towards the root and takes the first registered body, so
// the nearest one wins and a body that is switched off is passed over.
void PhysicsScene::ResolveBody(ColliderSlot& slot) {
  slot.body = nullptr;
  for (const GameObject* o = &slot.collider->gameObject(); o; o = o->parentObject())
    for (Rigidbody* candidate : o->GetComponents<Rigidbody>())
      if (candidate->slot_ >= 0) {
        slot.body = candidate;
        return;
      }
}

// A registered collider answers from its slot; one that is not has no slot to read, so its parents
// are searched instead.
Rigidbody* PhysicsScene::BodyOf(const Collider& collider) const {
  if (collider.slot_ >= 0) return colliders_[collider.slot_].body;
  return collider.gameObject().GetComponentInParent<Rigidbody>();
}

void PhysicsScene::RefreshShape(ColliderSlot& slot) {
  // The kept bounds belong to the old shape, so they are dropped on every path out of here,
  // including those that leave the slot invalid.
  slot.restBoundsKept = false;
  const Transform& transform = slot.collider->transform();
  // A scale tweened to or from zero (a pop-in, a human squashed out of the way) leaves
  // nothing to touch: the collider sits out quietly until its scale grows again.
  const Vector3 scale = transform.lossyScale();
  if (scale.x == 0 || scale.y == 0 || scale.z == 0) {
    slot.valid = false;
    // Clearing the flag lets a real problem be logged again after a spell at zero scale.
    slot.reported = false;
    slot.stamp = transform.changeStamp();
    slot.dirty = false;
    return;
  }
  std::string problem;
  slot.valid = slot.collider->BuildShape(transform, slot.shape, problem);
  if (slot.valid && !WithinWorld(slot.shape.Bounds())) {
    slot.valid = false;
    problem = "a transform that puts its shape beyond " + std::to_string(static_cast<long>(kWorldExtent)) +
              " m of the origin (a huge scale or position)";
  }
  // Logged on the first failure only. The flag falls when a shape is built again, so a collider
  // that keeps failing while its transform moves does not write a line per step.
  if (!slot.valid && !slot.reported) slot.collider->RefuseValue(problem);
  slot.reported = !slot.valid;
  // The stamp is taken after a failure too, so a bad shape is not tried again until its transform
  // or one of its values changes.
  slot.stamp = transform.changeStamp();
  slot.dirty = false;
}

// Settings -------------------------------------------------------------------------------

void PhysicsScene::SetLayerCollision(int a, int b, bool collide) {
  if (!LayerInRange(a) || !LayerInRange(b)) {
    Debug::LogError("physics: layer collision " + std::to_string(a) + " / " + std::to_string(b) +
                    " refused: layers are 0 to 31");
    return;
  }
  // Both rows are written to keep the matrix symmetric, so LayersCollide may read either one.
  // Turning off 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
  if (collide) {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  } else {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  }
}

bool PhysicsScene::LayersCollide(int a, int b) const {
  if (!LayerInRange(a) || !LayerInRange(b)) return true;
  return (layerMatrix_[a] >> b) & 1u;
}

void PhysicsScene::ResetLayerCollisions() { std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~0u); }

void PhysicsScene::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  const auto key = IgnoreKey(a, b);
  if (ignore) {
    // An existing entry must not raise the counts again, since erasing it later lowers them just
    // once.
    if (!ignored_.insert(key).second) return;
    ++a.ignoreLinks_;
    ++b.ignoreLinks_;
    if (a.slot_ >= 0 && b.slot_ >= 0) {
      const uint64_t sa = colliders_[a.slot_].serial, sb = colliders_[b.slot_].serial;
      const auto samePair = [&](const Pair& p) { return p.lo == std::min(sa, sb) && p.hi == std::max(sa, sb); };
      // A touching pair is forgotten at once, so no exit is told for it. If the ignoring ends
      // while the two still touch, the next step finds a new pair and tells of an enter.
      std::erase_if(triggerPairs_, samePair);
      std::erase_if(collisionPairs_, samePair);
    }
  } else if (ignored_.erase(key) > 0) {
    --a.ignoreLinks_;
    --b.ignoreLinks_;
  }
}

bool PhysicsScene::IsIgnoring(const Collider& a, const Collider& b) const {
  // An entry raises the count on both sides, so a zero on either one rules the pair out without
  // building a key or searching the set.
  if (a.ignoreLinks_ == 0 || b.ignoreLinks_ == 0) return false;
  return ignored_.count(IgnoreKey(a, b)) > 0;
}

void PhysicsScene::DropPairsOf(uint64_t serial) {
  const auto involves = [serial](const Pair& p) { return p.lo == serial || p.hi == serial; };
  std::erase_if(triggerPairs_, involves);
  std::erase_if(collisionPairs_, involves);
}

// The step -------------------------------------------------------------------------------

int PhysicsScene::BodyIndex(const ColliderSlot& slot) const {
  if (!slot.body || slot.body->slot_ < 0) return -1;
  const int index = slot.body->slot_;
  return index < static_cast<int>(states_.size()) && states_[index].valid ? index : -1;
}

Vector3 PhysicsScene::VelocityOf(int body) const { return body >= 0 ? states_[body].velocity : Vector3::zero(); }

// Two static colliders never pair, nor do two shapes of the same body. A trigger is content with a
// body of any kind on either side, while solid shapes need at least one dynamic body, as two
// kinematic ones could not be pushed apart. Reads stepBody, so it must run after the step has set
// it.
bool PhysicsScene::WantsPair(const ColliderSlot& a, const ColliderSlot& b) const {
  if (!a.body && !b.body) return false;
  if (a.body == b.body) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  if (IsIgnoring(*a.collider, *b.collider)) return false;
  if (a.collider->isTrigger() || b.collider->isTrigger()) return true;
  const int ia = a.stepBody, ib = b.stepBody;
  return (ia >= 0 && states_[ia].dynamic) || (ib >= 0 && states_[ib].dynamic);
}

// Fills one state per body, in the order of bodies_, and applies requested moves and turns to the
// transforms first, so that the shapes refreshed afterwards already stand in the new pose. A state
// left at its defaults stays invalid and is skipped by the rest of the step.
void PhysicsScene::PrepareBodies(float dt) {
  states_.assign(bodies_.size(), BodyState{});
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& body = *bodies_[i];
    BodyState& state = states_[i];
    Transform& transform = body.transform();
    const RigidbodyConstraints c = body.constraints_;
    if (body.pendingRotation_) {
      transform.SetRotation(*body.pendingRotation_);
      body.pendingRotation_.reset();
    } else if (!body.isKinematic_) {
      body.angularVelocity_ = Times(body.angularVelocity_, FreeAxes(c, RigidbodyConstraints::FreezeRotationX,
                                                                    RigidbodyConstraints::FreezeRotationY,
                                                                    RigidbodyConstraints::FreezeRotationZ));
      const float speed = body.angularVelocity_.magnitude();
      // Angular velocity is in radians per second and AngleAxis takes degrees: about 3.14 rad/s
      // over 0.02 s turns the body by 3.6 degrees. The check also keeps a zero vector from being
      // divided by its length.
      if (speed > kTinySpeed)
        transform.SetRotation(Quaternion::AngleAxis(speed * dt * Mathf::kRad2Deg, body.angularVelocity_ / speed) *
                              transform.rotation());
    }
    Vector3 position = transform.position();
    if (!Finite(position)) {
      if (!body.reportedBadPose_) body.Refuse(true, "a non-finite position of its transform");
      body.reportedBadPose_ = true;
      continue;
    }
    body.reportedBadPose_ = false;
    Vector3 kinematicVelocity;
    if (body.pendingPosition_) {
      // A kinematic body jumps to its target now, and the speed that would have taken it there is
      // kept for the solver, so it pushes what it meets. A move of 0.1 m in 0.02 s counts as 5
      // m/s. A dynamic body moved this way is simply placed and gains no speed.
      if (body.isKinematic_) kinematicVelocity = (*body.pendingPosition_ - position) / dt;
      position = *body.pendingPosition_;
      transform.SetPosition(position);
      body.pendingPosition_.reset();
    }
    state.start = state.position = position;
    state.valid = true;
    state.dynamic = !body.isKinematic_;
    if (!state.dynamic) {
      state.velocity = kinematicVelocity;
      continue;
    }
    const Vector3 free = FreeAxes(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                  RigidbodyConstraints::FreezePositionZ);
    Vector3 velocity = body.velocity_;
    if (body.useGravity_) velocity += gravity * dt;
    state.velocity = Times(velocity, free);
    state.fullInverseMass = 1.0f / body.mass_;
    // A frozen axis gets an inverse mass of zero, so no impulse can move the body along it. The
    // full value is kept as well, to judge how much of the body's mobility a contact normal can
    // use.
    state.inverseMass = free * state.fullInverseMass;
  }
}

// Goes over the contacts in rounds, each time correcting one contact's normal speed and then its
// friction. Impulses are accumulated per contact and only the difference is applied, so a later
// round can take back part of what an earlier one gave. The normal points from side A to side B: A
// is pushed against it and B along it.
void PhysicsScene::SolveVelocities(float dt) {
  // Each returns whether it changed a bit of the state; a velocity that changes counts up
  // its body's changes.
  const auto setVelocity = [](BodyState& state, Vector3 velocity) {
    if (SameBits(state.velocity, velocity)) return false;
    state.velocity = velocity;
    ++state.velocityChanges;
    return true;
  };
  // A side without a body reads as a still one that nothing moves: zero velocity, zero
  // inverse mass, no changes. It is never written to.
  const BodyState still;
  const auto stateOf = [&](int body) -> const BodyState& { return body >= 0 ? states_[body] : still; };
  const auto solve = [&](Contact& c, const BodyState& a, const BodyState& b) {
    // Impulses go to the sides with a body only; the others read as `still`.
    const auto apply = [&](Vector3 impulse) {
      bool changed = false;
      if (c.bodyA >= 0) changed = setVelocity(states_[c.bodyA], a.velocity - Times(a.inverseMass, impulse));
      // The call stands before the || so that B is updated even when A has already changed.
      if (c.bodyB >= 0) changed = setVelocity(states_[c.bodyB], b.velocity + Times(b.inverseMass, impulse)) || changed;
      return changed;
    };
    // Negative while the sides approach. With a closing speed of -3, an allowed one of -1 and an
    // effective mass of 2, the impulse grows by (-1 + 3) * 2 = 4, which brings the closing speed
    // to -1. The floor of zero applies to the running total, so a contact pushes but never pulls.
    const float closing = Vector3::Dot(b.velocity - a.velocity, c.normal);
    const float total = std::max(0.0f, c.normalImpulse + (c.allowedClosing - closing) * c.effectiveMass);
    bool changed = apply(c.normal * (total - c.normalImpulse));
    changed = !SameBits(c.normalImpulse, total) || changed;
    c.normalImpulse = total;

    // Both sides are references to the live states, so this already includes the normal impulse
    // just applied, and friction works on what is left.
    const Vector3 relative = b.velocity - a.velocity;
    const Vector3 sliding = relative - c.normal * Vector3::Dot(relative, c.normal);
    const float speed = sliding.magnitude();
    if (speed < kTinySpeed) return changed;
    const Vector3 along = sliding / speed;
    const float k = WeightedSquare(along, a.inverseMass) + WeightedSquare(along, b.inverseMass);
    // Neither side can move along the slide, for example because those axes are frozen, and the
    // division below would blow up.
    if (k < kTinySpeed) return changed;
    Vector3 friction = c.tangentImpulse - along * (speed / k);
    const float limit = kFriction * c.normalImpulse;
    const float size = friction.magnitude();
    // Friction is held to its share of the normal impulse: with a normal impulse of 10 it may
    // reach 6. A larger one is shortened and keeps its direction.
    if (size > limit) friction = size > 0 ? friction * (limit / size) : Vector3::zero();
    changed = apply(friction - c.tangentImpulse) || changed;
    changed = !SameBits(c.tangentImpulse, friction) || changed;
    c.tangentImpulse = friction;
    return changed;
  };
  // A gap may close within this step, but no further: contacts are speculative.
  for (Contact& c : contacts_) c.allowedClosing = c.separation > 0 ? -c.separation / dt : 0.0f;
  for (int round = 0; round < kVelocityIterations; ++round) {
    bool anyChanged = false;
    for (Contact& c : contacts_) {
      if (c.effectiveMass == 0) continue;
      const BodyState& a = stateOf(c.bodyA);
      const BodyState& b = stateOf(c.bodyB);
      // A contact reads only its bodies' velocities and its own impulses: one that changed
      // nothing when last solved, with neither velocity changed since, would change nothing
      // again. Resting crowds settle into many of those after a few rounds.
      if (c.settled && a.velocityChanges == c.changesSeenA && b.velocityChanges == c.changesSeenB) continue;
      c.settled = !solve(c, a, b);
      anyChanged = anyChanged || !c.settled;
      // Read after the solve, since a and b refer to the live states. Any other contact that later
      // changes one of these bodies moves its count past the value seen here and wakes this
      // contact.
      c.changesSeenA = a.velocityChanges;
      c.changesSeenB = b.velocityChanges;
    }
    // A round that changed nothing leaves every contact as it found it: the rounds after
    // it would change nothing either.
    if (!anyChanged) break;
  }
}

// Pushes overlapping bodies apart by moving their positions alone, so the correction adds no speed
// that would carry on into the next step. Must run after the states have been moved by their
// solved velocities.
void PhysicsScene::CorrectPositions() {
  // As in the velocity rounds, a side without a body reads as a still state that does not move.
  const BodyState still;
  const auto stateOf = [&](int body) -> const BodyState& { return body >= 0 ? states_[body] : still; };
  for (int round = 0; round < kPositionIterations; ++round)
    for (const Contact& c : contacts_) {
      if (c.effectiveMass == 0) continue;
      const BodyState& a = stateOf(c.bodyA);
      const BodyState& b = stateOf(c.bodyB);
      // The measured separation is brought up to date by how far both bodies have moved along the
      // normal since the step began, which spares a new shape test and lets each round see the
      // pushes before it.
      const float separation = c.separation + Vector3::Dot((b.position - b.start) - (a.position - a.start), c.normal);
      if (separation >= -kPenetrationSlop) continue;
      const float push = std::min((-separation - kPenetrationSlop) * kPositionCorrection, kMaxPositionCorrection);
      const Vector3 impulse = c.normal * (push * c.effectiveMass);
      if (c.bodyA >= 0) states_[c.bodyA].position -= Times(a.inverseMass, impulse);
      if (c.bodyB >= 0) states_[c.bodyB].position += Times(b.inverseMass, impulse);
    }
}

void PhysicsScene::WriteBack() {
  std::vector<uint8_t>& moved = movedBodies_;
  moved.assign(bodies_.size(), 0);
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyState& state = states_[i];
    if (!state.valid || !state.dynamic) continue;
    bodies_[i]->velocity_ = state.velocity;
    // A body that did not move leaves its transform untouched, so the shapes of resting bodies
    // need not be rebuilt.
    if (state.position == state.start) continue;
    bodies_[i]->transform().SetPosition(state.position);
    moved[i] = 1;
  }
  for (ColliderSlot& slot : colliders_) {
    const int body = slot.stepBody;
    // The shape has already been shifted along with its body, so the stamp raised by that move is
    // taken as seen; without this every moving collider would be rebuilt at the next step. A slot
    // marked dirty still waits for its rebuild.
    if (body >= 0 && moved[body] && !slot.dirty) slot.stamp = *slot.currentStamp;
  }
}

// Orders the two sides by serial and not by slot, because slots are reshuffled on removal while a
// serial lasts as long as the registration. The same two colliders thus give the same key step
// after step.
PhysicsScene::Pair PhysicsScene::PairOf(uint32_t slotA, uint32_t slotB) const {
  if (colliders_[slotA].serial > colliders_[slotB].serial) std::swap(slotA, slotB);
  Pair pair;
  pair.lo = colliders_[slotA].serial;
  pair.hi = colliders_[slotB].serial;
  pair.slotA = slotA;
  pair.slotB = slotB;
  return pair;
}

void PhysicsScene::GiveHandles(Pair& pair) const {
  const ColliderSlot& first = colliders_[pair.slotA];
  const ColliderSlot& second = colliders_[pair.slotB];
  pair.a = Handle<Collider>(first.collider);
  pair.b = Handle<Collider>(second.collider);
  pair.bodyA = Handle<Rigidbody>(first.body);
  pair.bodyB = Handle<Rigidbody>(second.body);
}

void PhysicsScene::Step(float dt) {
  // Refuses zero, negative and NaN steps; the solver and the kinematic speeds divide by dt.
  if (!(dt > 0)) return;
  PrepareBodies(dt);
  // Needs the states just prepared, and is fixed once here for the pair tests, the contacts and
  // the write-back.
  for (ColliderSlot& slot : colliders_) slot.stepBody = BodyIndex(slot);

  // Boxes go by collider slot, so the broad phase's grid of the static stage stays put
  // while other colliders lose or regain their shapes.
  bounds_.resize(colliders_.size());
  filters_.clear();
  for (uint32_t i = 0; i < colliders_.size(); ++i) {
    ColliderSlot& slot = colliders_[i];
    if (slot.dirty || slot.stamp != *slot.currentStamp) RefreshShape(slot);
    PairFilter filter;
    // An unusable slot still adds its filter, so that filters_ and bounds_ stay lined up with the
    // slot numbers. Its box may be left from earlier and is marked as not in use.
    if (!slot.valid) {
      filter.inUse = false;
      filters_.push_back(filter);
      continue;
    }
    const int body = slot.stepBody;
    const Vector3 motion = body >= 0 && states_[body].dynamic ? states_[body].velocity * dt : Vector3::zero();
    if (motion != Vector3::zero()) {
      bounds_[i] = slot.shape.Bounds().Swept(motion).Expanded(kContactOffset);
    } else {
      // Bounds of a slot that is not moving are worked out once and reused until its shape is
      // refreshed or shifted.
      if (!slot.restBoundsKept) slot.restBounds = slot.shape.Bounds().Swept(motion).Expanded(kContactOffset);
      slot.restBoundsKept = true;
      bounds_[i] = slot.restBounds;
    }
    const int layer = slot.layer;
    if (LayerInRange(layer)) {
      filter.layerBit = 1u << layer;
      filter.collidesWith = layerMatrix_[layer];
    }
    filter.hasBody = slot.body != nullptr;
    filters_.push_back(filter);
  }
  broadPhase_.FindPairs(bounds_, filters_, candidates_);

  contacts_.clear();
  triggerCandidates_.clear();
  for (const auto& [ia, ib] : candidates_) {
    const ColliderSlot& a = colliders_[ia];
    const ColliderSlot& b = colliders_[ib];
    if (!WantsPair(a, b)) continue;
    if (a.collider->isTrigger() || b.collider->isTrigger()) {
      triggerCandidates_.emplace_back(ia, ib);
      continue;
    }
    Contact c;
    c.bodyA = a.stepBody;
    c.bodyB = b.stepBody;
    const Vector3 vA = VelocityOf(c.bodyA), vB = VelocityOf(c.bodyB);
    // Looks as far as the two could close in this step: speeds of 5 and 3 over 0.02 s reach 0.16 +
    // 0.01 = 0.17. A fast body therefore gets its contact before it touches and does not pass
    // through.
    const float reach = kContactOffset + (vA.magnitude() + vB.magnitude()) * dt;
    const auto found = ContactBetween(a.shape, b.shape, reach);
    if (!found) continue;
    c.slotA = ia;
    c.slotB = ib;
    c.normal = found->normal;
    c.separation = found->separation;
    c.point = found->point;
    c.relativeVelocity = vB - vA;
    const auto full = [this](int body) { return body >= 0 ? states_[body].fullInverseMass : 0.0f; };
    const auto axes = [this](int body) { return body >= 0 ? states_[body].inverseMass : Vector3::zero(); };
    const float k = WeightedSquare(c.normal, axes(c.bodyA)) + WeightedSquare(c.normal, axes(c.bodyB));
    const float mobility = full(c.bodyA) + full(c.bodyB);
    // A zero here makes the solver and the position correction skip the contact. A lone body of
    // mass 2 with Y frozen and a normal of (0.1, 0.995, 0) has k = 0.01 * 0.5 = 0.005, below 0.05
    // * 0.5 = 0.025, so it is left out; with a normal along X, k is 0.5 and the effective mass is
    // 2.
    c.effectiveMass = mobility > 0 && k >= kMinMobilityShare * mobility ? 1.0f / k : 0.0f;
    contacts_.push_back(c);
  }

  SolveVelocities(dt);
  for (BodyState& state : states_)
    if (state.valid && state.dynamic) state.position = state.start + state.velocity * dt;
  CorrectPositions();
  for (ColliderSlot& slot : colliders_) {
    const int body = slot.stepBody;
    if (slot.valid && body >= 0 && states_[body].dynamic) {
      // Shapes follow their bodies before the trigger test below, which therefore sees where
      // things ended up and not where they started.
      slot.shape.Translate(states_[body].position - states_[body].start);
      slot.restBoundsKept = false;
    }
  }

  std::vector<Pair>& triggers = touchingTriggers_;
  triggers.clear();
  for (const auto& [ia, ib] : triggerCandidates_) {
    const auto found = ContactBetween(colliders_[ia].shape, colliders_[ib].shape, 0);
    // Triggers need a real overlap; shapes that just touch do not count.
    if (!found || !(found->separation < 0)) continue;
    // A trigger pair keeps its handles: its exit, steps later, is told through them.
    triggers.push_back(PairOf(ia, ib));
    GiveHandles(triggers.back());
  }
  std::vector<Pair>& collisions = touchingCollisions_;
  collisions.clear();
  for (const Contact& c : contacts_) {
    // The separation was measured before the move. A contact counts if the shapes were already
    // within the offset, or if the solver had to push, which means they met during this step. A
    // pair that was merely in reach and passed by is dropped.
    if (c.separation > kContactOffset && c.normalImpulse <= 0) continue;
    Pair pair = PairOf(c.slotA, c.slotB);
    // The contact was built in slot order and the pair is kept in serial order. If the two
    // disagree, the normal and the relative velocity are turned round to keep pointing from the
    // pair's first side to its second.
    const bool flipped = colliders_[c.slotA].serial > colliders_[c.slotB].serial;
    pair.contact = {c.point, flipped ? -c.normal : c.normal, c.separation};
    pair.relativeVelocity = flipped ? -c.relativeVelocity : c.relativeVelocity;
    collisions.push_back(pair);
  }
  WriteBack();

  triggerEnters_.clear();
  triggerExits_.clear();
  collisionEnters_.clear();
  UpdatePairs(triggers, triggerPairs_, triggerEnters_, &triggerExits_);
  UpdatePairs(collisions, collisionPairs_, collisionEnters_, nullptr);
  // Collisions have no exit, so only those that begin need their handles.
  for (Pair& pair : collisionEnters_) GiveHandles(pair);
  CheckBookkeeping();
  // Comes last because a callback may add or remove colliders and bodies, which would make the
  // slot numbers held by this step's contacts and candidates wrong.
  Deliver(triggerExits_, triggerEnters_, collisionEnters_);
}

// Checks the links that swap removal and re-registration must keep, and the order the pair lists
// depend on. It has to run before the callbacks, while the contacts' slot numbers still match the
// colliders.
void PhysicsScene::CheckBookkeeping() const {
#if RACE_DEBUG_CHECKS
  for (size_t i = 0; i < colliders_.size(); ++i) {
    const ColliderSlot& slot = colliders_[i];
    ENGINE_DEBUG_CHECK(slot.collider && slot.collider->slot_ == static_cast<int>(i),
                       "a collider slot's collider points back at that slot");
    ENGINE_DEBUG_CHECK(slot.serial > 0 && slot.serial < nextSerial_, "a collider slot has a serial that was handed out");
    ENGINE_DEBUG_CHECK(!slot.body || (slot.body->slot_ >= 0 && slot.body->slot_ < static_cast<int>(bodies_.size()) &&
                                      bodies_[slot.body->slot_] == slot.body),
                       "a collider slot's body is registered");
  }
  for (size_t i = 0; i < bodies_.size(); ++i)
    ENGINE_DEBUG_CHECK(bodies_[i] && bodies_[i]->slot_ == static_cast<int>(i), "a body points back at its place");
  const auto bodyInRange = [this](int body) { return body >= -1 && body < static_cast<int>(states_.size()); };
  for (const Contact& c : contacts_) {
    ENGINE_DEBUG_CHECK(c.slotA < colliders_.size() && c.slotB < colliders_.size() && c.slotA != c.slotB,
                       "a contact joins two collider slots there are");
    ENGINE_DEBUG_CHECK(bodyInRange(c.bodyA) && bodyInRange(c.bodyB), "a contact's bodies are in this step's states");
  }
  for (const std::vector<Pair>* pairs : {&triggerPairs_, &collisionPairs_})
    for (size_t i = 0; i < pairs->size(); ++i) {
      const Pair& pair = (*pairs)[i];
      ENGINE_DEBUG_CHECK(pair.lo < pair.hi, "a pair holds the lower serial first");
      ENGINE_DEBUG_CHECK(i == 0 || (*pairs)[i - 1] < pair, "the touching pairs are in strict order, once each");
    }
#endif
}

// Sorts this step's pairs and compares them with those of the step before: pairs found only now
// have entered, those found only before have exited. On return, previous holds this step's pairs
// and current holds the old list, which the caller clears before using it again.
void PhysicsScene::UpdatePairs(std::vector<Pair>& current, std::vector<Pair>& previous, std::vector<Pair>& entered,
                               std::vector<Pair>* exited) {
  // The keys and places are sorted rather than the pairs, which are several times their size;
  // no two pairs share a key, so the order is the same.
  pairOrder_.clear();
  for (uint32_t i = 0; i < current.size(); ++i) pairOrder_.push_back({current[i].lo, current[i].hi, i});
  std::sort(pairOrder_.begin(), pairOrder_.end(),
            [](const PairKey& x, const PairKey& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
  sortedPairs_.clear();
  for (const PairKey& key : pairOrder_) sortedPairs_.push_back(current[key.place]);
  current.swap(sortedPairs_);
  // set_difference needs both lists sorted. The previous one still is, as it was sorted here a
  // step ago and dropping pairs in between keeps the order of the rest. Exited pairs are copied
  // from the previous list, with the handles given while they still touched.
  std::set_difference(current.begin(), current.end(), previous.begin(), previous.end(), std::back_inserter(entered));
  if (exited)
    std::set_difference(previous.begin(), previous.end(), current.begin(), current.end(), std::back_inserter(*exited));
  // Swapped rather than moved, so both lists keep their room for the next step.
  previous.swap(current);
}

// Events ---------------------------------------------------------------------------------

namespace {

// The objects told about a contact of `self`: its own object, then its body's object.
void RecipientsOf(const Collider& self, Rigidbody* body, std::vector<Handle<Component>>& recipients) {
  recipients.clear();
  auto addFrom = [&](const GameObject& o) {
    // Handles are copied out first, because a callback may add or destroy components and upset the
    // list being walked.
    for (const auto& c : o.components()) recipients.emplace_back(c.get());
  };
  addFrom(self.gameObject());
  // Skipped when the body sits on the collider's own object, whose components would otherwise be
  // told twice.
  if (body && &body->gameObject() != &self.gameObject()) addFrom(body->gameObject());
}

// A callback may switch off or destroy either collider of a pair: from then on the pair
// says nothing more, to anyone.
// `recipients` is room for the list, reused call after call; nothing a callback does
// reaches it.
template <class StillPaired, class Call>
void DeliverTo(const Handle<Collider>& self, const Handle<Rigidbody>& body, const Handle<Collider>& other,
               std::vector<Handle<Component>>& recipients, StillPaired&& stillPaired, Call&& call) {
  if (!stillPaired()) return;
  RecipientsOf(*self.Get(), body.Get(), recipients);
  for (const Handle<Component>& h : recipients) {
    // Asked again before each call, since the one before may have ended the pair. This check is
    // also what allows both colliders to be dereferenced without a null test; a component
    // destroyed meanwhile is passed over by its own handle.
    if (!stillPaired()) return;
    if (Component* c = h.Get()) call(*c, *other.Get());
  }
}

}  // namespace

// A live handle is not enough: a collider switched off and on again during a callback is
// registered under a new serial, and the old pair must not speak for it.
bool PhysicsScene::IsRegistered(const Handle<Collider>& handle, uint64_t serial) const {
  const Collider* collider = handle.Get();
  return collider && collider->slot_ >= 0 && colliders_[collider->slot_].serial == serial;
}

// Tells of exits first, then trigger enters, then collisions. Within a pair the side with the
// lower serial hears first, and if its callbacks end the pair, the other side hears nothing.
void PhysicsScene::Deliver(const std::vector<Pair>& triggerExits, const std::vector<Pair>& triggerEnters,
                           const std::vector<Pair>& collisionEnters) {
  // A pair that exits has both colliders still switched on; otherwise it was dropped.
  for (const Pair& p : triggerExits) {
    const auto live = [&] { return IsRegistered(p.a, p.lo) && IsRegistered(p.b, p.hi); };
    DeliverTo(p.a, p.bodyA, p.b, recipients_, live, [](Component& c, Collider& other) { c.OnTriggerExit(other); });
    DeliverTo(p.b, p.bodyB, p.a, recipients_, live, [](Component& c, Collider& other) { c.OnTriggerExit(other); });
  }
  for (const Pair& p : triggerEnters) {
    const auto live = [&] { return IsRegistered(p.a, p.lo) && IsRegistered(p.b, p.hi); };
    DeliverTo(p.a, p.bodyA, p.b, recipients_, live, [](Component& c, Collider& other) { c.OnTriggerEnter(other); });
    DeliverTo(p.b, p.bodyB, p.a, recipients_, live, [](Component& c, Collider& other) { c.OnTriggerEnter(other); });
  }
  auto collisionFor = [](const Handle<Collider>& other, const Handle<Rigidbody>& otherBody, Vector3 normal,
                         const Pair& p, Vector3 relativeVelocity) {
    Collision collision;
    collision.collider = other;
    collision.rigidbody = otherBody;
    // The body's object is preferred, so that hitting a collider on a child object reports the
    // object that moves. With neither side resolving, the handle stays empty.
    if (Rigidbody* body = otherBody.Get()) collision.gameObject = Handle<GameObject>(body->gameObject());
    else if (Collider* c = other.Get()) collision.gameObject = Handle<GameObject>(c->gameObject());
    collision.relativeVelocity = relativeVelocity;
    collision.contacts.push_back({p.contact.point, normal, p.contact.separation});
    return collision;
  };
  for (const Pair& p : collisionEnters) {
    const auto live = [&] { return IsRegistered(p.a, p.lo) && IsRegistered(p.b, p.hi); };
    // The stored normal points from a to b, while a receiver expects it to point from the other
    // side towards itself, so a gets it turned round. The stored velocity is b's minus a's, which
    // is already the other side as seen from a; for b both signs are the opposite.
    const Collision forA = collisionFor(p.b, p.bodyB, -p.contact.normal, p, p.relativeVelocity);
    DeliverTo(p.a, p.bodyA, p.b, recipients_, live, [&](Component& c, Collider&) { c.OnCollisionEnter(forA); });
    const Collision forB = collisionFor(p.a, p.bodyA, p.contact.normal, p, -p.relativeVelocity);
    DeliverTo(p.b, p.bodyB, p.a, recipients_, live, [&](Component& c, Collider&) { c.OnCollisionEnter(forB); });
  }
}

// Queries --------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsScene::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                uint32_t layerMask, bool includeTriggers) {
  const Vector3 unit = direction.normalized();
  // A direction without length has no ray to follow, and the negated comparison refuses a NaN
  // distance along with negative ones.
  if (!Finite(origin) || unit == Vector3::zero() || !(maxDistance >= 0)) return std::nullopt;
  std::optional<RaycastHit> best;
  for (ColliderSlot& slot : colliders_) {
    // Queries may come between steps, so a shape whose transform or values have changed is rebuilt
    // here as it would be in a step.
    if (slot.dirty || slot.stamp != *slot.currentStamp) RefreshShape(slot);
    const int layer = slot.layer;
    if (!slot.valid || (slot.collider->isTrigger() && !includeTriggers)) continue;
    // A layer outside 0 to 31 has no bit in the mask, so such a collider is seen whatever the mask
    // says.
    if (LayerInRange(layer) && !((layerMask >> layer) & 1u)) continue;
    // The reach shrinks to the nearest hit so far, so later shapes are tested over a shorter ray.
    // At equal distance the earlier slot keeps the hit.
    const float reach = best ? best->distance : maxDistance;
    if (auto hit = RaycastShape(slot.shape, origin, unit, reach); hit && (!best || hit->distance < best->distance))
      best = RaycastHit{Handle<Collider>(slot.collider), origin + unit * hit->distance, hit->normal, hit->distance};
  }
  return best;
}

std::vector<Collider*> PhysicsScene::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                   bool includeTriggers) {
  std::vector<Collider*> found;
  if (!Finite(center) || !(radius >= 0)) return found;
  WorldShape probe;
  probe.kind = ShapeKind::Sphere;
  // The sphere is given a core segment of zero length, both ends at the centre, so that the
  // general contact test can take it like any other shape.
  probe.center = probe.segmentA = probe.segmentB = center;
  probe.radius = radius;
  for (ColliderSlot& slot : colliders_) {
    if (slot.dirty || slot.stamp != *slot.currentStamp) RefreshShape(slot);
    const int layer = slot.layer;
    if (!slot.valid || (slot.collider->isTrigger() && !includeTriggers)) continue;
    if (LayerInRange(layer) && !((layerMask >> layer) & 1u)) continue;
    // Shapes that exactly touch the sphere are included here, unlike in the trigger test, so a
    // radius of zero can still find a shape at that point.
    if (auto contact = ContactBetween(probe, slot.shape, 0); contact && contact->separation <= 0)
      found.push_back(slot.collider);
  }
  return found;
}

}  // namespace engine::physics_detail
