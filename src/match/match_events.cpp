#include "match/match_events.h"

#include "match/match_state.h"

namespace game {

void MatchEvents::Subscribe(engine::Component& owner, Listener listener) {
  listeners_.push_back({engine::Handle<engine::Component>(owner), std::move(listener)});
}

void MatchEvents::Raise(const MatchEvent& event) {
  std::erase_if(listeners_, [](const Entry& e) { return !e.owner; });
  // Raised many times a second: no copy of the list. A listener may subscribe another
  // (called from the next raise on, and moving the list, so each call is taken out
  // first) or destroy one (checked right before its call).
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!listeners_[i].owner) continue;
    const Listener call = listeners_[i].call;
    call(event);
  }
}

void RaiseMatchEvent(MatchEventKind kind, int team, float value) {
  if (MatchState* match = MatchState::Find()) match->Events().Raise({kind, team, value});
}

}  // namespace game
