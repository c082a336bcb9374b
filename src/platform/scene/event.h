#pragma once
#include <functional>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"

namespace engine {

// A list of listeners without arguments, called at once in subscription order. A listener
// owned by a component is skipped (and dropped) once that component is destroyed, so an
// event that outlives a scene never calls into it.
class Event {
 public:
  void Subscribe(Component& owner, std::function<void()> listener);
  // For listeners that belong to no component (tests, the app itself).
  void SubscribeUnowned(std::function<void()> listener);
  void Unsubscribe(const Component& owner);
  void Invoke();
  void Clear() { listeners_.clear(); }
  size_t listenerCount() const;

 private:
  struct Listener {
    Handle<Component> owner;
    bool owned = false;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
};

}  // namespace engine
