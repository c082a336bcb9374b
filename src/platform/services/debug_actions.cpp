/*
 * Keeps one process-wide list of named listeners and passes a requested name to those that match
 * it, exactly or by family prefix. Subscribing appends, so list order is call order.
 */
#include "platform/services/debug_actions.h"

#include <algorithm>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/trace.h"

namespace engine {

namespace {

struct Listener {
  std::string name;
  Handle<Component> owner;
  // Tells a listener whose owner has died from one subscribed without an owner; only the former is
  // dropped.
  bool owned = false;
  DebugActions::Action action;
};

std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}

bool IsFamily(std::string_view name) { return !name.empty() && name.back() == ':'; }

}  // namespace

void DebugActions::On(std::string name, Component& owner, Action action) {
  Listeners().push_back({std::move(name), Handle<Component>(owner), true, std::move(action)});
}

void DebugActions::OnUnowned(std::string name, Action action) {
  Listeners().push_back({std::move(name), Handle<Component>(), false, std::move(action)});
}

bool DebugActions::Run(std::string_view name) {
  std::erase_if(Listeners(), [](const Listener& l) { return l.owned && !l.owner; });
  // A listener may subscribe others or destroy its own object: call a snapshot.
  const std::vector<Listener> snapshot = Listeners();
  bool handled = false;
  for (const Listener& listener : snapshot) {
    std::string_view argument;
    if (IsFamily(listener.name)) {
      if (!name.starts_with(listener.name)) continue;
      // For "tap:", the name "tap:Play" leaves "Play" and "tap:" leaves nothing. The view points
      // into the caller's name, so an action that keeps it must copy it.
      argument = name.substr(listener.name.size());
    } else if (listener.name != name) {
      continue;
    }
    // An earlier action in this run may have destroyed the owner after the snapshot was taken.
    if (listener.owned && !listener.owner) continue;
    handled = true;
    listener.action(argument);
  }
  Trace::Event("debug_action", {{"name", std::string(name)}, {"handled", handled}});
  return handled;
}

bool DebugActions::Has(std::string_view name) {
  const std::vector<Listener>& listeners = Listeners();
  return std::any_of(listeners.begin(), listeners.end(), [&](const Listener& l) {
    // With only "tap:" subscribed, "tap:Play" is false here although Run() would handle it.
    return l.name == name && (!l.owned || l.owner);
  });
}

void DebugActions::ClearForTests() { Listeners().clear(); }

}  // namespace engine
