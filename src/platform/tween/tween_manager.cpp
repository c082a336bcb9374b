/*
 * Runs tweens in a pool: makes them from recipes, advances them each frame, groups them into
 * sequences and frees them at their end. slots_ and extras_ are parallel arrays, and a generation
 * number per slot tells an old handle from the slot's present tween. Update walks order_ and moves
 * each root tween through StepInFlight, Step or Seek, which turn clock time into eased progress
 * for Apply; a sequence seeks its own children. Getters, setters and callbacks may create or end
 * tweens, so after such calls the code checks Alive and looks slots up again.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/base/debug_check.h"
#include "platform/base/debug_log.h"
#include "platform/base/math/mathf.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/singleton.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_system.h"

namespace engine {
namespace {

constexpr const char* kRunnerObjectName = "Tweens";
// Seeking this far forward puts any tween at its end, whatever its delay.
constexpr float kForever = std::numeric_limits<float>::max();

using Values = std::array<float, 4>;

// Start and end values of every kind share four floats; a vector leaves the fourth at 0, while
// rotations and colours use all four.
Vector3 AsVector(const Values& v) { return {v[0], v[1], v[2]}; }
Values FromVector(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Quaternion AsRotation(const Values& v) { return {v[0], v[1], v[2], v[3]}; }
Values FromRotation(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Color AsColor(const Values& v) { return {v[0], v[1], v[2], v[3]}; }
Values FromColor(Color c) { return {c.r, c.g, c.b, c.a}; }

// Not clamped, so curves that overshoot carry through: from 0 to 10 at t = 1.1 gives 11.
float Blend(float from, float to, float t) { return from + (to - from) * t; }

// Height above the straight line, as a fraction of the jump height: one parabola per jump.
float HopHeight(float eased, int jumps) {
  // Clamped because an overshooting ease would otherwise begin another hop past the end.
  const float along = Mathf::Clamp01(eased) * static_cast<float>(jumps);
  // With two jumps, eased 0.25 gives along 0.5 and full height; eased 1 gives along 2, hop 0, and
  // the object is back on the line.
  const float hop = along - std::floor(along);
  return 4 * hop * (1 - hop);
}

// The cast is unchecked, so the id must belong to a tween kind that drives a Transform. A null
// from Resolve stays null.
Transform* TransformOf(ObjectId id) { return static_cast<Transform*>(Object::Resolve(id)); }
Renderer* RendererOf(ObjectId id) { return static_cast<Renderer*>(Object::Resolve(id)); }

// Written as a test for > 0 so that NaN becomes 0 too.
float NonNegative(float seconds) { return seconds > 0 ? seconds : 0; }

}  // namespace

// Pool slots ---------------------------------------------------------------------------

uint32_t TweenManager::Allocate() {
  uint32_t index;
  // Freed slots are reused first, the latest one freed going out first.
  if (firstFree_ != kNone) {
    index = firstFree_;
    firstFree_ = extras_[index].nextFree;
  } else {
    index = static_cast<uint32_t>(slots_.size());
    // Both arrays grow together, so one index serves both. Growing can move the elements, so a
    // Slot or Extra reference must not be used after anything that may create a tween.
    slots_.emplace_back();
    extras_.emplace_back();
  }
  Slot& slot = slots_[index];
  ENGINE_DEBUG_CHECK(!slot.Has(kInUse), "a tween slot handed out while its tween is alive");
  // The generation outlives the reset; starting again at its default could make an old handle
  // match the new tween.
  const uint32_t generation = slot.generation;
  slot = Slot{};
  slot.generation = generation;
  slot.Set(kInUse, true);
  ++activeCount_;
  return index;
}

void TweenManager::Release(uint32_t index) {
  // A sequence owns its children, so they go with it. Those that already finished fail the Alive
  // check, even if their slot now holds another tween.
  if (slots_[index].kind == TweenKind::Sequence) {
    for (size_t i = 0; i < extras_[index].items.size(); ++i) {
      const SequenceItem& item = extras_[index].items[i];
      if (item.index != kNone && Alive(item.index, item.generation)) Release(item.index);
    }
  }
  // Cleared in place so the next tween in this slot reuses the capacity.
  Extra& extra = extras_[index];
  extra.target = {};
  extra.link = {};
  extra.duration = 0;
  extra.jumps = 0;
  extra.jumpHeight = 0;
  extra.axis = 0;
  extra.endApplied = false;
  extra.fixedStart = false;
  extra.property.clear();
  extra.path.clear();
  extra.pathDistances.clear();
  extra.getter = nullptr;
  extra.setter = nullptr;
  extra.field = nullptr;
  extra.onComplete = nullptr;
  extra.items.clear();
  extra.sequenceEnd = 0;
  extra.lastPlacedAt = 0;
  // Below 0, so that NextEvent, which looks strictly after lastRun, still finds items placed at
  // time 0.
  extra.lastRun = -1;
  Slot& slot = slots_[index];
  slot.Set(kInUse, false);
  // Makes every handle and order_ entry for this tween stale at once: a handle with generation 3
  // no longer matches a slot at 4.
  ++slot.generation;
  extra.nextFree = firstFree_;
  firstFree_ = index;
  --activeCount_;
}

bool TweenManager::Alive(uint32_t index, uint32_t generation) const {
  return index < slots_.size() && slots_[index].Has(kInUse) && slots_[index].generation == generation;
}

// The target or the link was destroyed; a sequence is lost with any tween still to play in it.
bool TweenManager::Lost(uint32_t index) const {
  const Slot& slot = slots_[index];
  const Extra& extra = extras_[index];
  // An index of 0 means no target was set, which is not the same as a destroyed one.
  if (extra.target.index != 0 && !Object::Resolve(extra.target)) return true;
  if (extra.link.index != 0 && !Object::Resolve(extra.link)) return true;
  if (slot.kind != TweenKind::Sequence) return false;
  // Finished and killed children are passed over, so destroying their targets does not stop the
  // sequence. Nested sequences are checked by the recursion.
  for (const SequenceItem& item : extras_[index].items)
    if (!item.done && item.index != kNone && Alive(item.index, item.generation) && Lost(item.index)) return true;
  return false;
}

TweenManager::Slot* TweenManager::Resolve(const Tween& tween) {
  // The pool id is compared first, as index and generation mean something only within the pool
  // that gave them out.
  if (tween.pool_ != poolId_ || !Alive(tween.index_, tween.generation_)) return nullptr;
  return &slots_[tween.index_];
}

const TweenManager::Slot* TweenManager::Resolve(const Tween& tween) const {
  if (tween.pool_ != poolId_ || !Alive(tween.index_, tween.generation_)) return nullptr;
  return &slots_[tween.index_];
}

Tween TweenManager::HandleOf(uint32_t index) const { return Tween(poolId_, index, slots_[index].generation); }

// Sequences can be nested, so this climbs to the outermost one; a tween with no parent is its own
// root.
uint32_t TweenManager::RootOf(uint32_t index) const {
  while (slots_[index].parent != kNone) index = slots_[index].parent;
  return index;
}

// Creation -----------------------------------------------------------------------------

Tween TweenManager::Create(TweenRecipe recipe) {
  const uint32_t index = Allocate();
  Slot& slot = slots_[index];
  Extra& extra = extras_[index];
  slot.kind = recipe.kind;
  // Only these two kinds can be written by the short path in StepInFlight.
  slot.Set(kWritesInFlight, recipe.kind == TweenKind::Position || recipe.kind == TweenKind::LocalPosition);
  extra.target = recipe.target;
  extra.duration = NonNegative(recipe.duration);
  // Kept so that the frame loop multiplies instead of dividing: a duration of 2 stores 0.5.
  slot.inverseDuration = extra.duration > 0 ? 1 / extra.duration : 0;
  slot.to = recipe.end;
  extra.axis = recipe.axis;
  extra.jumps = std::max(1, recipe.jumps);
  extra.jumpHeight = recipe.jumpHeight;
  extra.property = std::move(recipe.property);
  extra.path = std::move(recipe.path);
  // One more than the points, because the list starts with the distance 0 of the start position.
  extra.pathDistances.reserve(extra.path.size() + 1);
  extra.getter = std::move(recipe.getter);
  extra.setter = std::move(recipe.setter);
  extra.field = recipe.field;
  // Taken before BeginIfDue, which may release the tween; a handle made afterwards would carry the
  // next generation and could match a later tween in the slot.
  const Tween handle = HandleOf(index);
  order_.push_back({index, slot.generation});
  BeginIfDue(index);
  return handle;
}

Sequence TweenManager::CreateSequence() {
  const uint32_t index = Allocate();
  // Not begun here, unlike other tweens: its items are still to be added, and its first update
  // starts it.
  slots_[index].kind = TweenKind::Sequence;
  slots_[index].ease = Ease::Linear;
  order_.push_back({index, slots_[index].generation});
  return Sequence(poolId_, index, slots_[index].generation);
}

// A tween without delay starts as it is made, so its start value is the value at the
// moment of the call; a zero-duration one shows its end value at once.
void TweenManager::BeginIfDue(uint32_t index) {
  const Slot& slot = slots_[index];
  if (slot.delay > 0 || slot.Has(kStarted) || slot.parent != kNone || slot.kind == TweenKind::Sequence) return;
  const uint32_t generation = slot.generation;
  if (!Start(index)) {
    // Start may run a getter that kills this very tween, so it is released only if it is still the
    // same one.
    if (Alive(index, generation)) Release(index);
    return;
  }
  if (!Alive(index, generation) || extras_[index].duration > 0) return;
  // The tween stays alive after showing its end, which leaves time to set a completion callback;
  // the next update finishes it.
  if (!Apply(index, 1)) {
    if (Alive(index, generation)) Release(index);
    return;
  }
  // Tells Seek that the end is already written, so it is not written a second time.
  if (Alive(index, generation)) extras_[index].endApplied = true;
}

// Back to "not started", as if just made: used when a delay is set or a sequence adopts it.
void TweenManager::Rearm(uint32_t index) {
  const uint32_t generation = slots_[index].generation;
  // A zero-duration tween has already shown its end, so its start is put back first. Otherwise the
  // next Start would read the end as the start, and the object would sit at its end throughout the
  // delay.
  if (extras_[index].endApplied && !slots_[index].Has(kUpdated)) Apply(index, 0);
  if (!Alive(index, generation)) return;
  Slot& slot = slots_[index];
  slot.Set(kStarted, false);
  extras_[index].endApplied = false;
  slot.clockTime = 0;
}

// Reading start values and writing eased values ----------------------------------------

bool TweenManager::Start(uint32_t index) {
  Slot& slot = slots_[index];
  Extra& extra = extras_[index];
  slot.Set(kStarted, true);
  // Fetched before the fixed-start branch returns, because StepInFlight writes through the
  // placement for those tweens as well.
  if (slot.kind == TweenKind::Position || slot.kind == TweenKind::LocalPosition)
    if (Transform* transform = TransformOf(extra.target)) slot.placement = transform->placementHandle();
  // The start value was given by SetStart and must not be overwritten. What is left is to check
  // the target, if there is one, and to measure a path, whose first leg depends on the start.
  if (extra.fixedStart) {
    if (slot.kind == TweenKind::Path) MeasurePath(index);
    return Object::Resolve(extra.target) != nullptr || extra.target.index == 0;
  }
  switch (slot.kind) {
    case TweenKind::Position:
    case TweenKind::PositionAxis:
    case TweenKind::Jump:
    case TweenKind::Path: {
      Transform* transform = TransformOf(extra.target);
      if (!transform) return false;
      slot.from = FromVector(transform->position());
      if (slot.kind == TweenKind::Path) MeasurePath(index);
      return true;
    }
    case TweenKind::LocalPosition:
    case TweenKind::LocalPositionAxis: {
      Transform* transform = TransformOf(extra.target);
      if (!transform) return false;
      slot.from = FromVector(transform->localPosition());
      return true;
    }
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      Transform* transform = TransformOf(extra.target);
      if (!transform) return false;
      slot.from = FromRotation(slot.kind == TweenKind::Rotation ? transform->rotation() : transform->localRotation());
      return true;
    }
    case TweenKind::Scale:
    case TweenKind::ScaleAxis: {
      Transform* transform = TransformOf(extra.target);
      if (!transform) return false;
      slot.from = FromVector(transform->localScale());
      return true;
    }
    case TweenKind::MaterialColor:
    case TweenKind::MaterialFloat: {
      Renderer* renderer = RendererOf(extra.target);
      if (!renderer) return false;
      const Material& material = renderer->material();
      if (slot.kind == TweenKind::MaterialColor)
        slot.from = FromColor(material.GetColor(extra.property));
      else
        slot.from[0] = material.GetFloat(extra.property);
      return true;
    }
    case TweenKind::Float: {
      if (extra.target.index != 0 && !Object::Resolve(extra.target)) return false;
      // A field takes precedence over a getter; with neither, the tween starts from 0.
      const float start = extra.field ? *extra.field : extra.getter ? extra.getter() : 0.0f;
      slots_[index].from[0] = start;  // the getter may have grown the pool
      return true;
    }
    case TweenKind::Sequence:
      return true;
  }
  return true;
}

// Stores the distance travelled at each point. From the origin through (3,0,0) and (3,4,0) the
// list is 0, 3, 7, so entry i belongs to path point i - 1.
void TweenManager::MeasurePath(uint32_t index) {
  Extra& extra = extras_[index];
  extra.pathDistances.clear();
  extra.pathDistances.push_back(0);
  Vector3 previous = AsVector(slots_[index].from);
  for (const Vector3& point : extra.path) {
    extra.pathDistances.push_back(extra.pathDistances.back() + Vector3::Distance(previous, point));
    previous = point;
  }
}

// Writes the value for an eased progress, which may lie outside 0 to 1. Needs the start value set
// beforehand; false means that the target is gone.
bool TweenManager::Apply(uint32_t index, float eased) {
  const Slot& slot = slots_[index];
  const Extra& extra = extras_[index];
  switch (slot.kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::Scale: {
      Transform* transform = TransformOf(extra.target);
      if (!transform) return false;
      const Vector3 value = Vector3::LerpUnclamped(AsVector(slot.from), AsVector(slot.to), eased);
      // Without a parent the local position is the world position, so only a parented target needs
      // SetPosition.
      if (slot.kind == TweenKind::Position && transform->parent())
        transform->SetPosition(value);
      else if (slot.kind == TweenKind::Position || slot.kind == TweenKind::LocalPosition)
        transform->SetLocalPosition(value);
      else
        transform->SetLocalScale(value);
      return true;
    }
    case TweenKind::PositionAxis:
    case TweenKind::LocalPositionAxis:
    case TweenKind::ScaleAxis: {
      Transform* transform = TransformOf(extra.target);
      if (!transform) return false;
      // Only the one axis is driven; the others keep whatever the game gives them.
      const float value = Blend(slot.from[extra.axis], slot.to[extra.axis], eased);
      if (slot.kind == TweenKind::PositionAxis) {
        Vector3 position = transform->position();
        position[extra.axis] = value;
        transform->SetPosition(position);
      } else if (slot.kind == TweenKind::LocalPositionAxis) {
        Vector3 position = transform->localPosition();
        position[extra.axis] = value;
        transform->SetLocalPosition(position);
      } else {
        Vector3 scale = transform->localScale();
        scale[extra.axis] = value;
        transform->SetLocalScale(scale);
      }
      return true;
    }
    case TweenKind::Jump: {
      Transform* transform = TransformOf(extra.target);
      if (!transform) return false;
      Vector3 position = Vector3::LerpUnclamped(AsVector(slot.from), AsVector(slot.to), eased);
      // The arc is added to the straight line's y: a height of 2 with one jump raises the middle
      // by 2 and both ends by nothing.
      position.y += extra.jumpHeight * HopHeight(eased, extra.jumps);
      transform->SetPosition(position);
      return true;
    }
    case TweenKind::Path: {
      Transform* transform = TransformOf(extra.target);
      if (!transform) return false;
      const std::vector<float>& distances = extra.pathDistances;
      const float total = distances.empty() ? 0 : distances.back();
      // When every point lies on the start there is no length to divide by, so the target goes to
      // the last point, or stays at the start if the path is empty.
      if (extra.path.empty() || total <= 0) {
        transform->SetPosition(extra.path.empty() ? AsVector(slot.from) : extra.path.back());
        return true;
      }
      // Clamped, so an overshooting ease stops at the ends of the path.
      const float travelled = Mathf::Clamp01(eased) * total;
      size_t end = 1;
      while (end + 1 < distances.size() && distances[end] < travelled) ++end;
      // With distances 0, 3, 7 and eased 0.5, travelled is 3.5 and end is 2: the leg runs from
      // path[0] to path[1], and along is 0.5 / 4 = 0.125.
      const Vector3 a = end == 1 ? AsVector(slot.from) : extra.path[end - 2];
      const Vector3 b = extra.path[end - 1];
      const float length = distances[end] - distances[end - 1];
      // Two equal points in a row make a leg of no length; 1 takes its end and avoids dividing by
      // 0.
      const float along = length > 0 ? (travelled - distances[end - 1]) / length : 1;
      transform->SetPosition(Vector3::LerpUnclamped(a, b, along));
      return true;
    }
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      Transform* transform = TransformOf(extra.target);
      if (!transform) return false;
      // Slerp takes the shorter arc, which is what turning "the shortest way" means.
      const Quaternion value = Quaternion::SlerpUnclamped(AsRotation(slot.from), AsRotation(slot.to), eased);
      if (slot.kind == TweenKind::Rotation)
        transform->SetRotation(value);
      else
        transform->SetLocalRotation(value);
      return true;
    }
    case TweenKind::MaterialColor:
    case TweenKind::MaterialFloat: {
      Renderer* renderer = RendererOf(extra.target);
      if (!renderer) return false;
      Material& material = renderer->material();
      if (slot.kind == TweenKind::MaterialColor) {
        const Color from = AsColor(slot.from);
        material.SetColor(extra.property, from + (AsColor(slot.to) - from) * eased);
      } else {
        material.SetFloat(extra.property, Blend(slot.from[0], slot.to[0], eased));
      }
      return true;
    }
    case TweenKind::Float: {
      if (extra.target.index != 0 && !Object::Resolve(extra.target)) return false;
      const float value = Blend(slot.from[0], slot.to[0], eased);
      // The same precedence as in Start, so the place read is the place written.
      if (extra.field)
        *extra.field = value;
      else if (extra.setter)
        extra.setter(value);
      return true;
    }
    case TweenKind::Sequence:
      return true;
  }
  return true;
}

// Time ----------------------------------------------------------------------------------

// Puts the tween at `time` seconds after it was made (delay included). Game code may run
// inside (getters, setters, callbacks), so slots are looked up again after each call.
TweenManager::Status TweenManager::Seek(uint32_t index, float time) {
  const uint32_t generation = slots_[index].generation;
  // A plain tween finds a lost target when it writes; only one that is not writing yet,
  // or that depends on more than its target, looks first.
  const Slot& looked = slots_[index];
  const bool writesOnlyItsTarget = looked.kind != TweenKind::Sequence && !looked.Has(kLinked);
  if ((!writesOnlyItsTarget || time < looked.delay) && Lost(index)) return Status::TargetLost;
  // Nothing is read or written during the delay, so the game can still move the target.
  if (time < looked.delay) return Status::Running;
  if (!slots_[index].Has(kStarted)) {
    const bool started = Start(index);
    // Gone means game code ended the tween during the call and nothing is left to release;
    // TargetLost asks the caller to release it.
    if (!Alive(index, generation)) return Status::Gone;
    if (!started) return Status::TargetLost;
  }
  const Slot& slot = slots_[index];
  // At time 1.5 with delay 0.5 and duration 2, run is 1 and t is 0.5.
  const float run = time - slot.delay;
  if (slot.kind == TweenKind::Sequence) return SeekSequence(index, run);
  const Extra& extra = extras_[index];
  const float t = extra.duration > 0 ? std::min(run / extra.duration, 1.0f) : 1.0f;
  if (!(t >= 1 && extra.endApplied)) {
    const bool applied = Apply(index, EvaluateEase(slot.ease, t));
    if (!Alive(index, generation)) return Status::Gone;
    if (!applied) return Status::TargetLost;
  }
  return t >= 1 ? Status::Done : Status::Running;
}

// The earliest start or end of an item, or callback, strictly between the two times.
std::optional<float> TweenManager::NextEvent(uint32_t index, float after, float before) const {
  std::optional<float> next;
  const auto consider = [&](float time) {
    // Strict at both ends: after has been visited already, and SeekSequence visits before itself.
    if (time > after && time < before && (!next || time < *next)) next = time;
  };
  for (const SequenceItem& item : extras_[index].items) {
    if (item.done) continue;
    consider(item.at);
    if (item.index != kNone) consider(item.end);
  }
  return next;
}

// A long step (a slow frame, or completing at once) visits every start and end on the
// way in time order, so callbacks fire in timeline order and each tween reads its start
// value only after the ones before it have ended.
TweenManager::Status TweenManager::SeekSequence(uint32_t index, float run) {
  const uint32_t generation = slots_[index].generation;
  // A first step of 3 seconds over tweens at 0-1 and 1-2 visits 0, 1 and 2, and is done at 2
  // because nothing is left.
  while (const std::optional<float> next = NextEvent(index, extras_[index].lastRun, run)) {
    const Status status = SeekSequenceTo(index, *next);
    if (status != Status::Running) return status;
    extras_[index].lastRun = *next;
  }
  const Status status = SeekSequenceTo(index, run);
  // Skipped if a callback ended the sequence, since the slot may already hold another tween.
  if (Alive(index, generation)) extras_[index].lastRun = run;
  return status;
}

TweenManager::Status TweenManager::SeekSequenceTo(uint32_t index, float run) {
  const uint32_t generation = slots_[index].generation;
  bool allDone = true;
  // Goes by index and looks the items up every turn, because a callback may grow the pool and move
  // them.
  for (size_t i = 0; i < extras_[index].items.size(); ++i) {
    SequenceItem& item = extras_[index].items[i];
    if (item.done) continue;
    if (item.at > run) {
      allDone = false;
      break;  // items are kept in time order
    }
    if (item.index == kNone) {
      // Marked done and moved out before the call, so the callback cannot fire twice if it seeks
      // this sequence again, and it outlives the sequence if it kills it.
      item.done = true;
      const std::function<void()> callback = std::move(item.callback);
      if (callback) callback();
      if (!Alive(index, generation)) return Status::Gone;
      continue;
    }
    const uint32_t child = item.index;
    const uint32_t childGeneration = item.generation;
    if (!Alive(child, childGeneration)) {
      item.done = true;  // killed on its own; the rest of the sequence plays on
      continue;
    }
    // The child's time counts from its place on the timeline: at 2 with run 2.5 it is sought to
    // 0.5, its own delay included.
    const Status status = Seek(child, run - item.at);
    if (!Alive(index, generation)) return Status::Gone;
    // One lost target ends the whole sequence; releasing it is left to the caller.
    if (status == Status::TargetLost) return Status::TargetLost;
    if (status == Status::Running) {
      allDone = false;
      continue;
    }
    // Set before Finish, so a completion callback that seeks the sequence finds this item behind
    // it.
    extras_[index].items[i].done = true;
    if (status == Status::Done && Alive(child, childGeneration)) {
      Finish(child);
      if (!Alive(index, generation)) return Status::Gone;
    }
  }
  // The end is tested as well because an interval has no item: a one-second tween followed by a
  // two-second interval has all items done at 1 but ends at 3.
  return allDone && run >= extras_[index].sequenceEnd ? Status::Done : Status::Running;
}

void TweenManager::Finish(uint32_t index) {
  // Moved out first, since Release clears it, and called last, so the callback finds the tween
  // already over and may reuse its slot.
  const std::function<void()> callback = std::move(extras_[index].onComplete);
  Release(index);
  if (callback) callback();
}

void TweenManager::CompleteNow(uint32_t index) {
  const uint32_t generation = slots_[index].generation;
  const Status status = Seek(index, kForever);
  // A callback met on the way may have ended this tween, and it must not be finished twice.
  if (!Alive(index, generation)) return;
  if (status == Status::TargetLost)
    Release(index);
  else
    Finish(index);
}

void TweenManager::Step(uint32_t index, float gameDelta, float realDelta) {
  Slot& slot = slots_[index];
  if (slot.Has(kPaused)) {
    // A paused tween still lets go of a destroyed target, so it cannot linger in the pool.
    if (Lost(index)) Release(index);
    return;
  }
  // From here on, setting a delay or a start value and adding to a sequence are refused. A tween
  // paused since it was made does not get this far, so it can still be changed.
  slot.Set(kUpdated, true);
  slot.clockTime += slot.clock == UpdateClock::Game ? gameDelta : realDelta;
  const uint32_t generation = slot.generation;
  // The other kinds in mid-flight go straight to their write as well.
  if (slot.Has(kStarted) && slot.kind != TweenKind::Sequence && !slot.Has(kLinked)) {
    const float run = slot.clockTime - slot.delay;
    // At the full duration Seek has to take over, as it reports Done and so leads to Finish.
    if (run >= 0 && run < extras_[index].duration) {
      if (Apply(index, EvaluateEase(slot.ease, run * slot.inverseDuration))) return;
      if (Alive(index, generation)) Release(index);
      return;
    }
  }
  const Status status = Seek(index, slot.clockTime);
  if (!Alive(index, generation)) return;
  if (status == Status::Done)
    Finish(index);
  else if (status == Status::TargetLost)
    Release(index);
}

// The bulk of a busy frame: a position tween in mid-flight, written straight to its
// target. Anything else (starts, ends, delays, lost targets) goes the long way.
[[gnu::always_inline]] inline bool TweenManager::StepInFlight(uint32_t index, const float (&deltas)[2]) {
  Slot& slot = slots_[index];
  // One comparison checks all the needed flags together, which keeps the common case to a single
  // branch.
  if ((slot.flags & kInFlightMask) != kInFlight) [[unlikely]]
    return false;
  // Stored only after a successful write. On a false return Step adds the same delta itself, so
  // storing it earlier would advance the tween twice in one frame.
  const float clockTime = slot.clockTime + deltas[static_cast<size_t>(slot.clock)];
  const float t = (clockTime - slot.delay) * slot.inverseDuration;
  // Still in its delay, at its very start or end, or of no duration (inverse 0): the long
  // way, which lands exactly on the ends.
  if (!(t > 0 && t < 1)) [[unlikely]]
    return false;
  const float eased = EvaluateEaseInside(slot.ease, t);
  const Vector3 value{Blend(slot.from[0], slot.to[0], eased), Blend(slot.from[1], slot.to[1], eased),
                      Blend(slot.from[2], slot.to[2], eased)};
  // Most targets are loose objects, moved through their placement without touching the
  // transform; one in a hierarchy needs the transform itself.
  switch (Transform::MoveThrough(slot.placement, value, slot.kind == TweenKind::Position)) {
    [[likely]] case Transform::Move::Done:
      break;
    case Transform::Move::Gone:
      // Step then tries its own write, finds the target missing and releases the tween.
      return false;
    case Transform::Move::NeedsTransform:
      if (!Apply(index, eased)) return false;
      break;
  }
  slot.clockTime = clockTime;
  return true;
}

void TweenManager::Update(float gameDelta, float realDelta) {
  // The clock's value is used as an index into deltas, so the enum's order must match the order
  // below.
  static_assert(static_cast<int>(UpdateClock::Game) == 0 && static_cast<int>(UpdateClock::Real) == 1);
  const float deltas[2] = {gameDelta, realDelta};
  // Tweens made during this update (by callbacks) are appended past `count` and wait for
  // the next one; entries of finished tweens are dropped as the list is walked.
  const size_t count = order_.size();
  // Survivors are moved down in the same list. kept never passes i, so no entry is overwritten
  // before it has been read.
  size_t kept = 0;
  size_t i = 0;
  while (i < count) {
    // Runs of tweens in mid-flight make no calls, so this loop keeps its values in registers.
    for (; i < count; ++i) {
      const Entry entry = order_[i];
      // A released slot's generation has moved on, so this also skips free slots.
      if (slots_[entry.index].generation != entry.generation) continue;
      if (!StepInFlight(entry.index, deltas)) break;
      order_[kept++] = entry;
    }
    if (i == count) break;
    // Copied, because a callback in Step may add to order_ and move its storage.
    const Entry entry = order_[i++];
    // A tween in a sequence is driven by the sequence, not from this list.
    if (slots_[entry.index].parent != kNone) continue;
    Step(entry.index, gameDelta, realDelta);
    if (Alive(entry.index, entry.generation) && slots_[entry.index].parent == kNone) order_[kept++] = entry;
  }
  // Only the walked part is trimmed: with 5 entries, 3 kept and 1 added meanwhile, positions 3 and
  // 4 go and the new entry moves to 3.
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(kept), order_.begin() + static_cast<std::ptrdiff_t>(count));
}

// Handle operations ---------------------------------------------------------------------

void TweenManager::SetEase(const Tween& tween, Ease ease) {
  if (Slot* slot = Resolve(tween); slot && slot->kind != TweenKind::Sequence) slot->ease = ease;
}

void TweenManager::SetDelay(const Tween& tween, float seconds) {
  Slot* slot = Resolve(tween);
  if (!slot) return;
  if (slot->Has(kUpdated) || slot->parent != kNone) {
    Debug::LogWarning("a tween's delay was set after it began playing or joined a sequence; ignored");
    return;
  }
  const uint32_t index = tween.index_;
  // Undoes the start made at creation, so that the value is read again when the new delay ends, or
  // at once by BeginIfDue if the delay is 0.
  Rearm(index);
  if (!Alive(index, tween.generation_)) return;
  // Looked up again instead of using slot, because Rearm can run a setter that grows the pool.
  slots_[index].delay = NonNegative(seconds);
  BeginIfDue(index);
}

void TweenManager::SetOnComplete(const Tween& tween, std::function<void()> callback) {
  if (Resolve(tween)) extras_[tween.index_].onComplete = std::move(callback);
}

void TweenManager::SetClock(const Tween& tween, UpdateClock clock) {
  // Has no effect on a tween inside a sequence, which is moved by the sequence's time.
  if (Slot* slot = Resolve(tween)) slot->clock = clock;
}

void TweenManager::SetPaused(const Tween& tween, bool paused) {
  if (Slot* slot = Resolve(tween)) slot->Set(kPaused, paused);
}

void TweenManager::SetLink(const Tween& tween, ObjectId owner) {
  if (Slot* slot = Resolve(tween)) {
    extras_[tween.index_].link = owner;
    // The flag keeps the tween off the short path in Step, so that Seek checks the link each time.
    slot->Set(kLinked, owner.index != 0);
  }
}

void TweenManager::SetStart(const Tween& tween, std::array<float, 4> value, StartForm form) {
  Slot* slot = Resolve(tween);
  if (!slot) return;
  if (slot->Has(kUpdated)) {
    Debug::LogWarning("a tween's start value was set after it began playing; ignored");
    return;
  }
  // The axis kinds accept a whole vector as well; Apply then reads only the element of the driven
  // axis.
  const bool vectorKind = slot->kind == TweenKind::Position || slot->kind == TweenKind::LocalPosition ||
                          slot->kind == TweenKind::Scale || slot->kind == TweenKind::Jump ||
                          slot->kind == TweenKind::Path || slot->kind == TweenKind::PositionAxis ||
                          slot->kind == TweenKind::LocalPositionAxis || slot->kind == TweenKind::ScaleAxis;
  const bool rotationKind = slot->kind == TweenKind::Rotation || slot->kind == TweenKind::LocalRotation;
  const bool numberKind = slot->kind == TweenKind::Scale || slot->kind == TweenKind::PositionAxis ||
                          slot->kind == TweenKind::LocalPositionAxis || slot->kind == TweenKind::ScaleAxis ||
                          slot->kind == TweenKind::Float || slot->kind == TweenKind::MaterialFloat;
  if (form == StartForm::Vector && vectorKind) {
    slot->from = value;
  } else if (form == StartForm::Vector && rotationKind) {
    slot->from = FromRotation(Quaternion::Euler(AsVector(value)));
  } else if (form == StartForm::Number && numberKind) {
    slot->from = value;
  } else if (form == StartForm::Colour && slot->kind == TweenKind::MaterialColor) {
    slot->from = value;
  } else {
    Debug::LogWarning("a start value that does not fit the tween was ignored");
    return;
  }
  extras_[tween.index_].fixedStart = true;
  // The end shown by a zero-duration tween is about to be replaced by the start, so it no longer
  // counts as written.
  extras_[tween.index_].endApplied = false;
  // Shown at once, whatever the delay: the object is at its start from this moment on.
  const uint32_t index = tween.index_;
  const uint32_t generation = tween.generation_;
  const bool wasStarted = slot->Has(kStarted);
  if (!Start(index) || !Alive(index, generation)) return;
  Apply(index, 0);
  if (!Alive(index, generation)) return;
  // Start has set this flag. A tween still waiting out its delay gets the old state back, so that
  // it starts properly when the wait ends, keeping the fixed value.
  slots_[index].Set(kStarted, wasStarted);
  if (wasStarted && extras_[index].duration <= 0 && slots_[index].parent == kNone) {
    // A zero-duration tween had already shown its end; it shows it again now.
    Apply(index, 1);
    if (Alive(index, generation)) extras_[index].endApplied = true;
  }
}

void TweenManager::Kill(const Tween& tween, bool complete) {
  if (!Resolve(tween)) return;
  if (complete)
    CompleteNow(tween.index_);
  else
    Release(tween.index_);
}

bool TweenManager::IsPlaying(const Tween& tween) const {
  if (!IsActive(tween)) return false;
  // A pause anywhere above counts too, since a paused sequence does not move its children.
  for (uint32_t index = tween.index_; index != kNone; index = slots_[index].parent)
    if (slots_[index].Has(kPaused)) return false;
  return true;
}

// Asked of the root, because a sequence lost through one child stops the others with it.
bool TweenManager::IsActive(const Tween& tween) const { return Resolve(tween) && !Lost(RootOf(tween.index_)); }

int TweenManager::KillAll(const Object& target, bool complete) {
  // A GameObject also matches tweens on any of its components; a component matches only itself.
  const auto* object = dynamic_cast<const GameObject*>(&target);
  const auto matches = [&](ObjectId id) {
    if (id.index == 0) return false;
    if (id == target.instanceId()) return true;
    if (!object) return false;
    const auto* component = dynamic_cast<const Component*>(Object::Resolve(id));
    return component && &component->gameObject() == object;
  };
  int stopped = 0;
  // Completion callbacks may start or kill tweens: the size is read again every turn.
  for (uint32_t index = 0; index < slots_.size(); ++index) {
    if (!slots_[index].Has(kInUse) || !(matches(extras_[index].target) || matches(extras_[index].link))) continue;
    // A match inside a sequence stops the whole sequence. Its children are released with it, so
    // three matching tweens in one sequence count once.
    const uint32_t root = RootOf(index);
    if (complete)
      CompleteNow(root);
    else
      Release(root);
    ++stopped;
  }
  return stopped;
}

// Sequences -----------------------------------------------------------------------------

void TweenManager::Insert(const Sequence& sequence, float at, const Tween& tween, bool joinLast) {
  Slot* owner = Resolve(sequence);
  Slot* child = Resolve(tween);
  if (!owner || !child || owner->kind != TweenKind::Sequence) return;
  const uint32_t sequenceIndex = sequence.index_;
  const uint32_t childIndex = tween.index_;
  // The root test also catches longer loops: if B is in A, adding A to B finds that B's root is A
  // and is refused. Without it RootOf would never end.
  if (child->parent != kNone || RootOf(sequenceIndex) == childIndex) {
    Debug::LogWarning("a tween can belong to one sequence only, and a sequence not to itself; ignored");
    return;
  }
  // A timeline that is already playing, or a tween that is, cannot be laid out again
  // without jumping values on screen.
  if (owner->Has(kUpdated) || child->Has(kUpdated)) {
    Debug::LogWarning("a tween was added to a sequence after one of them began playing; ignored");
    return;
  }
  // The child may have read its start when it was made; this makes it read again when the sequence
  // reaches it.
  Rearm(childIndex);
  if (!Alive(childIndex, tween.generation_) || !Alive(sequenceIndex, sequence.generation_)) return;
  slots_[childIndex].parent = sequenceIndex;
  slots_[childIndex].Set(kInSequence, true);
  Extra& extra = extras_[sequenceIndex];
  const float start = joinLast ? extra.lastPlacedAt : NonNegative(at);
  const Slot& placed = slots_[childIndex];
  // The length of a nested sequence is read now, so later additions to it would not lengthen this
  // item.
  const float span = placed.delay + (placed.kind == TweenKind::Sequence ? extras_[childIndex].sequenceEnd : extras_[childIndex].duration);
  // upper_bound puts the new item after those with the same start, so they run in the order they
  // were added. SeekSequenceTo stops at the first later item and relies on this sorting.
  auto position = std::upper_bound(extra.items.begin(), extra.items.end(), start,
                                   [](float time, const SequenceItem& item) { return time < item.at; });
  extra.items.insert(position, SequenceItem{start, start + span, childIndex, placed.generation, nullptr, false});
  // After a one-second tween, inserting a two-second one at 0.5 moves the end to 2.5. The next
  // Append starts there, while Join starts at 0.5.
  extra.sequenceEnd = std::max(extra.sequenceEnd, start + span);
  extra.lastPlacedAt = start;
}

void TweenManager::Append(const Sequence& sequence, const Tween& tween) {
  if (!Resolve(sequence)) return;
  // A plain tween passed as the sequence is turned away by Insert's own check.
  Insert(sequence, extras_[sequence.index_].sequenceEnd, tween, false);
}

void TweenManager::AppendInterval(const Sequence& sequence, float seconds) {
  const Slot* slot = Resolve(sequence);
  if (!slot || slot->kind != TweenKind::Sequence) return;
  if (slot->Has(kUpdated)) {
    Debug::LogWarning("an interval was added to a sequence after it began playing; ignored");
    return;
  }
  // Only the end moves and no item is added, so a Join after an interval still starts with the
  // last tween.
  extras_[sequence.index_].sequenceEnd += NonNegative(seconds);
}

void TweenManager::InsertCallback(const Sequence& sequence, std::optional<float> at, std::function<void()> callback) {
  const Slot* slot = Resolve(sequence);
  if (!slot || slot->kind != TweenKind::Sequence) return;
  if (slot->Has(kUpdated)) {
    Debug::LogWarning("a callback was added to a sequence after it began playing; ignored");
    return;
  }
  Extra& extra = extras_[sequence.index_];
  // No time given means the present end of the timeline.
  const float start = at ? NonNegative(*at) : extra.sequenceEnd;
  auto position = std::upper_bound(extra.items.begin(), extra.items.end(), start,
                                   [](float time, const SequenceItem& item) { return time < item.at; });
  // kNone in place of a child marks a callback. lastPlacedAt is left alone, so a following Join
  // lines up with the last tween and not with the callback.
  extra.items.insert(position, SequenceItem{start, start, kNone, 0, std::move(callback), false});
  extra.sequenceEnd = std::max(extra.sequenceEnd, start);
}

float TweenManager::Duration(const Sequence& sequence) const {
  const Slot* slot = Resolve(sequence);
  return slot && slot->kind == TweenKind::Sequence ? extras_[sequence.index_].sequenceEnd : 0;
}

// The runner ----------------------------------------------------------------------------

TweenManager& TweenRunner::Manager() {
  if (TweenRunner* live = Singleton<TweenRunner>::Get()) return live->manager();
  TweenRunner* made = Singleton<TweenRunner>::GetOrCreate(kRunnerObjectName);
  // Keeps the pool, and the tweens in it, across scene loads.
  made->gameObject().DontDestroyOnLoad();
  // Reached only when a runner has just been made; with a live one the function has already
  // returned.
  InstallTweens(World::Current());
  return made->manager();
}

// Null when there is no runner; unlike Manager, this does not make one.
TweenRunner* TweenRunner::Find() { return Singleton<TweenRunner>::Get(); }

TweenManager* TweenRunner::ManagerOf(ObjectId poolId) {
  // A handle's pool id is the runner's object id, so a handle that outlives its runner finds
  // nothing, even if a new runner exists.
  auto* runner = static_cast<TweenRunner*>(Object::Resolve(poolId));
  return runner ? &runner->manager() : nullptr;
}

bool TweenRunner::BeginFrame(int64_t frame) {
  // Only the first call for a given frame gets true, so the tweens are not advanced twice in it if
  // the caller heeds the answer.
  if (frame == lastFrame_) return false;
  lastFrame_ = frame;
  return true;
}

}  // namespace engine
