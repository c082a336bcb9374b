/*
 * Forwards a component's calls to its owner object or to the current World, which runs the
 * routines and timed calls. Only the enabled flag is changed here, and SetEnabled passes that
 * change on to the world.
 */
#include "platform/core/component.h"

#include "platform/core/world.h"
#include "platform/core/world_impl.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }
const std::string& Component::typeName() const { return type_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  // A destroyed component keeps its flag, so it can't be enabled again.
  if (enabled_ == enabled || destroyed_) return;
  // Set before the world is called, so code run from there sees the new state through
  // isActiveAndEnabled().
  enabled_ = enabled;
  World::Impl& world = *World::Current().impl_;
  if (enabled) {
    // Under an inactive owner only the flag changes. Otherwise Awaken goes before Enable.
    if (owner_->activeInHierarchy()) {
      world.Awaken(*this);
      world.Enable(*this);
    }
  } else {
    world.Disable(*this);
  }
}

RoutineId Component::StartRoutine(Routine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { World::Current().StopRoutine(id); }
void Component::StopAllRoutines() { World::Current().StopRoutinesOf(*this); }

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
  World::Current().Invoke(*this, std::move(name), delaySeconds, 0, std::move(call));
}
void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
  // Invoke() above passes 0 for a call that doesn't repeat, so the interval is kept above it: a
  // repeat of 0 becomes 0.0001 s.
  World::Current().Invoke(*this, std::move(name), delaySeconds, std::max(repeatSeconds, 1e-4f), std::move(call));
}
// No name means the cancel isn't limited to one name.
void Component::CancelInvoke() { World::Current().CancelInvoke(*this, std::nullopt); }
void Component::CancelInvoke(std::string_view name) { World::Current().CancelInvoke(*this, name); }
bool Component::IsInvoking(std::string_view name) const { return World::Current().IsInvoking(*this, name); }

}  // namespace engine
