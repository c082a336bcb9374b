#pragma once
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// Moments of the race a player should hear or feel. The rules raise them and the
// presentation decides what to play, so no rule needs to know how it is shown.
enum class MatchEventKind {
  BlockerCrushed,   // a row of blockers crushed by a team's rolling drum
  PusherJoined,     // a pusher reached its place behind its team's drum
  ThrownUp,         // a full wall threw one of its team's humans to the floor above
  ClimbStarted,     // a leader latched onto its wall
  ClimbTopReached,  // a leader climbed off the top of its wall onto the next floor
  FloorReached,     // a leader walked onto a new floor
  BridgeOpened,     // a team's drum has rolled over: its bridge is open
};

struct MatchEvent {
  MatchEventKind kind;
  int team;
};

// Listeners in subscription order; one whose owner is gone is dropped.
class MatchEvents {
 public:
  using Listener = std::function<void(const MatchEvent&)>;

  void Subscribe(engine::Component& owner, Listener listener);
  void Raise(const MatchEvent& event);

 private:
  struct Entry {
    engine::Handle<engine::Component> owner;
    Listener call;
  };
  std::vector<Entry> listeners_;
};

// Raised on the scene's match, if it has one.
void RaiseMatchEvent(MatchEventKind kind, int team);

}  // namespace game
