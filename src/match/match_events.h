#pragma once
#include <functional>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"

namespace game {

// Moments of the race a player should hear or feel. The rules raise them and the
// presentation decides what to play, so no rule needs to know how it is shown.
enum class MatchEventKind {
  BlockerCrushed,   // a row of blockers crushed by a team's rolling drum
  PusherJoined,     // a pusher reached its place behind its team's drum
  ThrownUp,         // a full wall threw one of its team's humans to the floor above
  ClimbStarted,     // a leader latched onto its wall
  ClimbTopReached,  // a leader climbed off the top of its wall onto the next floor
  ClimbBackAtFoot,  // a leader climbed back down its wall onto the floor it climbed from
  FloorReached,     // a leader walked onto a new floor
  BridgeOpened,     // a team's drum has rolled over: its bridge is open
  DrumRolling,      // a team's drum starts to roll over its bridge
  HumanStacked,     // a human joined its team's wall; value: the pop's pitch, rising with the wall
  FollowerJoined,   // a collected human became a follower of its team
  FreeHumansSpawned,  // the first floor's opening batch put out free humans (every second one)
  LeaderRunning,    // the player's leader broke into a run
  LeaderStopped,    // the player's leader stopped running (stood, climbed, or the match ended)
  CountdownTick,    // the countdown showed a number that beeps
  CountdownGo,      // the countdown reached its go
  MatchWon,         // the player won (before the match is over, so its music comes first)
  MatchLost,        // the player lost or drew
};
inline constexpr int kMatchEventKinds = static_cast<int>(MatchEventKind::MatchLost) + 1;

// For moments that belong to no team.
inline constexpr int kNoTeamOfEvent = -1;

struct MatchEvent {
  MatchEventKind kind;
  int team;
  float value = 0;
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
void RaiseMatchEvent(MatchEventKind kind, int team, float value = 0);

}  // namespace game
