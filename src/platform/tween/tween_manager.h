#pragma once
// The pool behind Tween handles. Only the tween sources include this header; game code
// uses tweens.h and tween.h.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math/vector.h"
#include "platform/base/object.h"
#include "platform/scene/component.h"
#include "platform/scene/transform_placement.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace engine {

enum class TweenKind : uint8_t {
  Position,
  PositionAxis,
  LocalPosition,
  LocalPositionAxis,
  Jump,
  Path,
  Rotation,
  LocalRotation,
  Scale,
  ScaleAxis,
  MaterialColor,
  MaterialFloat,
  Float,
  Sequence,
};

// Everything a new tween is made from; the entry points fill one in.
struct TweenRecipe {
  TweenKind kind = TweenKind::Position;
  ObjectId target;  // empty only for an unowned float
  float duration = 0;
  std::array<float, 4> end{};  // vector, rotation, colour or float, by kind
  uint8_t axis = 0;
  int jumps = 0;
  float jumpHeight = 0;
  std::string property;
  std::vector<Vector3> path;
  std::function<float()> getter;
  std::function<void(float)> setter;
  float* field = nullptr;
};

// Tweens are values in one pool whose slots are reused (with a new generation, so stale
// handles never reach a newer tween); once the pool has grown to the busiest moment, an
// update allocates nothing. Top-level tweens are updated in the order they were made, so
// of two tweens on one property the newer one has the last word in a frame.
class TweenManager {
 public:
  explicit TweenManager(ObjectId poolId) : poolId_(poolId) {}

  Tween Create(TweenRecipe recipe);
  Sequence CreateSequence();
  void Update(float gameDelta, float realDelta);

  // Handle operations (a stale handle is ignored).
  void SetEase(const Tween& tween, Ease ease);
  void SetDelay(const Tween& tween, float seconds);
  void SetOnComplete(const Tween& tween, std::function<void()> callback);
  void SetClock(const Tween& tween, UpdateClock clock);
  void SetPaused(const Tween& tween, bool paused);
  void SetLink(const Tween& tween, ObjectId owner);
  enum class StartForm { Vector, Number, Colour };
  void SetStart(const Tween& tween, std::array<float, 4> value, StartForm form);
  void Kill(const Tween& tween, bool complete);
  bool IsPlaying(const Tween& tween) const;
  bool IsActive(const Tween& tween) const;

  void Insert(const Sequence& sequence, float at, const Tween& tween, bool joinLast);
  void Append(const Sequence& sequence, const Tween& tween);
  void AppendInterval(const Sequence& sequence, float seconds);
  void InsertCallback(const Sequence& sequence, std::optional<float> at, std::function<void()> callback);
  float Duration(const Sequence& sequence) const;

  // Every tween whose target or link is `target` (for a scene object: also any of its
  // components), each with the sequence holding it.
  int KillAll(const Object& target, bool complete);
  size_t activeCount() const { return activeCount_; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  enum class Status { Running, Done, TargetLost, Gone };

  struct SequenceItem {
    float at = 0;
    float end = 0;
    uint32_t index = kNone;  // kNone for a callback
    uint32_t generation = 0;
    std::function<void()> callback;
    bool done = false;
  };

  enum SlotFlag : uint8_t {
    kInUse = 1,
    kPaused = 2,
    kStarted = 4,          // start value read
    kUpdated = 8,          // seen by an update (its delay can no longer change)
    kLinked = 16,          // its Extra names a link
    kWritesInFlight = 32,  // of a kind a frame in mid-flight writes straight to its target
    kInSequence = 64,      // driven by the sequence that is its parent
  };
  // In one byte so that the frame's test of a tween in flight is a single comparison.
  static constexpr uint8_t kInFlightMask = kPaused | kStarted | kUpdated | kLinked | kWritesInFlight | kInSequence;
  // A tween's first update goes the long way, which marks it updated once and for all.
  static constexpr uint8_t kInFlight = kStarted | kUpdated | kWritesInFlight;

  // What a running tween reads every frame, in one cache line; the rest of it is in its
  // Extra, so a busy frame reads 64 bytes per tween, one after the other.
  struct alignas(64) Slot {
    uint32_t generation = 1;
    uint32_t parent = kNone;  // the sequence driving it
    TweenKind kind = TweenKind::Position;
    Ease ease = kDefaultEase;
    UpdateClock clock = UpdateClock::Game;
    uint8_t flags = 0;          // SlotFlag bits
    float clockTime = 0;        // since creation, delay included
    float delay = 0;
    float inverseDuration = 0;  // 0 for no duration
    PlacementHandle placement;  // of a position tween's target, once started
    std::array<float, 4> from{};
    std::array<float, 4> to{};

    bool Has(SlotFlag flag) const { return (flags & flag) != 0; }
    void Set(SlotFlag flag, bool on) { flags = static_cast<uint8_t>(on ? flags | flag : flags & ~flag); }
  };
  static_assert(sizeof(Slot) == 64, "a running tween's state must stay within one cache line");

  // The rest of a tween, and what only some kinds use. Kept in a deque so a getter, setter
  // or callback running from here stays where it is while the pool grows under it.
  struct Extra {
    ObjectId target;  // empty only for an unowned float
    ObjectId link;
    float duration = 0;
    uint32_t nextFree = kNone;
    int jumps = 0;
    float jumpHeight = 0;
    uint8_t axis = 0;
    bool endApplied = false;  // a zero-duration tween already showing its end value
    bool fixedStart = false;  // given by the game, not read from the target
    std::string property;
    std::vector<Vector3> path;
    std::vector<float> pathDistances;
    std::function<float()> getter;
    std::function<void(float)> setter;
    float* field = nullptr;
    std::function<void()> onComplete;
    std::vector<SequenceItem> items;
    float sequenceEnd = 0;
    float lastPlacedAt = 0;
    float lastRun = -1;  // the sequence's time at its previous update
  };

  struct Entry {
    uint32_t index;
    uint32_t generation;
  };

  uint32_t Allocate();
  void Release(uint32_t index);
  Slot* Resolve(const Tween& tween);
  const Slot* Resolve(const Tween& tween) const;
  bool Alive(uint32_t index, uint32_t generation) const;
  bool Lost(uint32_t index) const;
  Tween HandleOf(uint32_t index) const;

  void BeginIfDue(uint32_t index);
  void Rearm(uint32_t index);
  bool Start(uint32_t index);
  bool Apply(uint32_t index, float eased);
  void MeasurePath(uint32_t index);
  // The deltas by clock: game time, real time.
  bool StepInFlight(uint32_t index, const float (&deltas)[2]);
  void Step(uint32_t index, float gameDelta, float realDelta);
  Status Seek(uint32_t index, float time);
  Status SeekSequence(uint32_t index, float run);
  Status SeekSequenceTo(uint32_t index, float run);
  std::optional<float> NextEvent(uint32_t index, float after, float before) const;
  void Finish(uint32_t index);
  void CompleteNow(uint32_t index);
  uint32_t RootOf(uint32_t index) const;

  ObjectId poolId_;
  std::vector<Slot> slots_;
  std::deque<Extra> extras_;
  std::vector<Entry> order_;  // top-level tweens in creation order, stale ones dropped lazily
  uint32_t firstFree_ = kNone;
  size_t activeCount_ = 0;
};

// Carries the pool on an engine-made scene object that survives scene loads, so the pool
// lives and dies with the world's own objects (a world reset clears every tween).
class TweenRunner final : public Component {
 public:
  TweenRunner() : manager_(instanceId()) {}
  TweenManager& manager() { return manager_; }

  // The runner of the world, made on first use; making it plugs the tween update into
  // the frame loop, so no set-up step can be forgotten.
  static TweenManager& Manager();
  // Null when no tween has been made since the world was last emptied.
  static TweenRunner* Find();
  static TweenManager* ManagerOf(ObjectId poolId);

  // False when this frame was already updated, so installing the frame hook twice is harmless.
  bool BeginFrame(int64_t frame);

 private:
  TweenManager manager_;
  int64_t lastFrame_ = -1;
};

}  // namespace engine
