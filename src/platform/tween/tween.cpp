/*
 * Forwards handle calls to the pool that made the handle. The pool is looked up afresh from pool_
 * on each call, so a handle holds no pointer that could dangle, and a call after the pool has gone
 * does nothing or returns false or 0. A setter returns a copy of the same handle whether or not
 * the call took effect, which keeps a chain running on a tween that is already over. TweenManager
 * checks whether the index and generation still name a live tween.
 */
#include "platform/tween/tween.h"

#include <utility>

#include "platform/tween/tween_manager.h"

namespace engine {

Tween Tween::SetEase(Ease ease) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->SetEase(*this, ease);
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->SetDelay(*this, seconds);
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->SetOnComplete(*this, std::move(callback));
  return *this;
}

// The three From overloads pack their value into four floats and tag its form, since the manager
// decides by the tween's kind which forms fit.
Tween Tween::From(Vector3 value) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_))
    manager->SetStart(*this, {value.x, value.y, value.z, 0}, TweenManager::StartForm::Vector);
  return *this;
}

Tween Tween::From(float value) const {
  // The number fills three components, so a uniform scale uses them all and an axis tween finds it
  // at whichever axis it drives.
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_))
    manager->SetStart(*this, {value, value, value, 0}, TweenManager::StartForm::Number);
  return *this;
}

Tween Tween::From(Color value) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_))
    manager->SetStart(*this, {value.r, value.g, value.b, value.a}, TweenManager::StartForm::Colour);
  return *this;
}

Tween Tween::SetUpdate(UpdateClock clock) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->SetClock(*this, clock);
  return *this;
}

Tween Tween::SetLink(const Object& owner) const {
  // Only the id is handed on, so the link does not keep the owner alive.
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->SetLink(*this, owner.instanceId());
  return *this;
}

Tween Tween::Pause() const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->SetPaused(*this, true);
  return *this;
}

Tween Tween::Play() const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->SetPaused(*this, false);
  return *this;
}

void Tween::Kill(bool complete) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->Kill(*this, complete);
}

void Tween::Complete() const { Kill(true); }

bool Tween::IsPlaying() const {
  const TweenManager* manager = TweenRunner::ManagerOf(pool_);
  return manager && manager->IsPlaying(*this);
}

bool Tween::IsActive() const {
  const TweenManager* manager = TweenRunner::ManagerOf(pool_);
  return manager && manager->IsActive(*this);
}

Sequence Sequence::Append(Tween tween) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->Append(*this, tween);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->AppendInterval(*this, seconds);
  return *this;
}

Sequence Sequence::Join(Tween tween) const {
  // The 0 is not used: with the last argument true, the tween goes to the time of the one placed
  // last.
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->Insert(*this, 0, tween, true);
  return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_)) manager->Insert(*this, atSeconds, tween, false);
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  // No time means the end of the timeline as it stands at this call.
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_))
    manager->InsertCallback(*this, std::nullopt, std::move(callback));
  return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
  if (TweenManager* manager = TweenRunner::ManagerOf(pool_))
    manager->InsertCallback(*this, atSeconds, std::move(callback));
  return *this;
}

float Sequence::duration() const {
  const TweenManager* manager = TweenRunner::ManagerOf(pool_);
  return manager ? manager->Duration(*this) : 0;
}

Sequence Sequence::SetDelay(float seconds) const {
  Tween::SetDelay(seconds);
  return *this;
}

Sequence Sequence::OnComplete(std::function<void()> callback) const {
  Tween::OnComplete(std::move(callback));
  return *this;
}

Sequence Sequence::SetUpdate(UpdateClock clock) const {
  Tween::SetUpdate(clock);
  return *this;
}

Sequence Sequence::SetLink(const Object& owner) const {
  Tween::SetLink(owner);
  return *this;
}

}  // namespace engine
