#include "match/match_events.h"

#include "match/level_manager.h"

namespace game {

void MatchEvents::Subscribe(engine::Component& owner, Listener listener) {
  listeners_.push_back({engine::Handle<engine::Component>(owner), std::move(listener)});
}

void MatchEvents::Raise(const MatchEvent& event) {
  std::erase_if(listeners_, [](const Entry& e) { return !e.owner; });
  // A listener may subscribe or destroy others: call a snapshot, checking each owner.
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& e : snapshot)
    if (e.owner) e.call(event);
}

void RaiseMatchEvent(MatchEventKind kind, int team) {
  if (LevelManager* match = LevelManager::Find()) match->Events().Raise({kind, team});
}

}  // namespace game
