#pragma once
#include <cstdint>
#include <functional>

#include "platform/base/math/color.h"
#include "platform/base/math/vector.h"
#include "platform/base/object.h"
#include "platform/tween/ease.h"

namespace engine {

// Which clock drives a tween: game time (scaled, the default) or real time.
enum class UpdateClock : uint8_t { Game, Real };

// A running tween, held by value. The tween itself lives in the engine's tween pool; this
// is only its id, so copies all refer to the same tween and a default-constructed one is
// an empty tween that is already over. Setters return the handle so they chain:
//   Tweens::Scale(transform, 0, 0.25f).SetEase(Ease::OutBounce).OnComplete([this] { ... });
// Every call on a tween that has finished, been killed or lost its target does nothing.
class Tween {
 public:
  Tween() = default;

  Tween SetEase(Ease ease) const;
  // Waits this long before starting; the start value is read when the wait ends. Set it
  // right after creating the tween: once the tween has been updated the call is ignored.
  Tween SetDelay(float seconds) const;
  // Runs once when the tween reaches its end (or is completed); never when it is killed
  // or its target is destroyed.
  Tween OnComplete(std::function<void()> callback) const;
  // Starts from this value instead of reading one, and shows it at once (a pop-in from
  // scale 0 is one line). A vector is a position or scale, or Euler angles for a
  // rotation; a number is a uniform scale, the driven axis, or a float; a colour is a
  // material colour. A value that does not fit the tween's kind is ignored.
  Tween From(Vector3 value) const;
  Tween From(float value) const;
  Tween From(Color value) const;
  Tween SetUpdate(UpdateClock clock) const;
  // Also stops silently when `owner` is destroyed. Link a tween to the component whose
  // members its callback, getter or setter use when that is not its target.
  Tween SetLink(const Object& owner) const;

  Tween Pause() const;
  Tween Play() const;
  // Stops at once. With complete, jumps to the end and runs the completion callback first.
  void Kill(bool complete = false) const;
  void Complete() const;

  // Alive and not paused (waiting out a delay counts as playing).
  bool IsPlaying() const;
  // Neither finished nor killed, and its target (and link) still there.
  bool IsActive() const;

  friend bool operator==(const Tween&, const Tween&) = default;

 protected:
  friend class TweenManager;
  Tween(ObjectId pool, uint32_t index, uint32_t generation)
      : pool_(pool), index_(index), generation_(generation) {}

  ObjectId pool_;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// Tweens and callbacks laid out on one timeline, with one completion callback for the
// whole. Make it with Tweens::NewSequence(). A tween added to a sequence is driven by it:
// set its ease and delay before adding it; its start value is read when the sequence
// reaches it. If the target of any tween still to play in it is destroyed, the whole
// sequence stops silently. The sequence's own timeline is linear (SetEase on a sequence
// does nothing). Fill it in the frame it is made: once it has played, additions are
// ignored, as are tweens that have already played on their own. Fill a sequence before
// adding it to another.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence Append(Tween tween) const;
  // Lengthens the timeline by a pause.
  Sequence AppendInterval(float seconds) const;
  // At the same time as the tween added last (by Append, Join or Insert).
  Sequence Join(Tween tween) const;
  // At an absolute time on the timeline.
  Sequence Insert(float atSeconds, Tween tween) const;
  Sequence AppendCallback(std::function<void()> callback) const;
  Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

  // Seconds from the start of the timeline (after the delay) to its end.
  float duration() const;

  // As on Tween, returning the sequence so a chain can go on adding to it.
  Sequence SetDelay(float seconds) const;
  Sequence OnComplete(std::function<void()> callback) const;
  Sequence SetUpdate(UpdateClock clock) const;
  Sequence SetLink(const Object& owner) const;

 private:
  friend class TweenManager;
  Sequence(ObjectId pool, uint32_t index, uint32_t generation) : Tween(pool, index, generation) {}
};

}  // namespace engine
