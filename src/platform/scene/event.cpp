#include "platform/scene/event.h"

#include <algorithm>

namespace engine {

void Event::Subscribe(Component& owner, std::function<void()> listener) {
  listeners_.push_back({Handle<Component>(owner), true, std::move(listener)});
}

void Event::SubscribeUnowned(std::function<void()> listener) {
  listeners_.push_back({Handle<Component>(), false, std::move(listener)});
}

void Event::Unsubscribe(const Component& owner) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.owned && l.owner.Get() == &owner; });
}

void Event::Invoke() {
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
  // A listener may subscribe, unsubscribe or destroy others: call a snapshot, and check
  // each owner right before its call.
  const std::vector<Listener> snapshot = listeners_;
  for (const Listener& l : snapshot)
    if (!l.owned || l.owner) l.call();
}

size_t Event::listenerCount() const {
  return std::count_if(listeners_.begin(), listeners_.end(),
                       [](const Listener& l) { return !l.owned || l.owner; });
}

}  // namespace engine
