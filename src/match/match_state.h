#pragma once
#include <vector>

#include "match/match_events.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace game {

class FloorManager;
class Floor;
class RaceTeam;
class Team;

// What every folder may know of the match under way: its level and state, the teams and
// the stage it is raced on, the pushers each bridge floor needs, who won, and the events
// the race raises. The match scene's LevelManager is this, with the countdown and the
// outcome's effects on top; a folder that only reads the race includes this header.
class MatchState : public engine::Component {
 public:
  enum class LevelState { Intro = 0, Playing = 1, LevelEnd = 2, Ended = 3 };

  // The live match; made (as a LevelManager on a new "LevelManager" object) when there is none.
  static MatchState& Instance();
  // The live match or null, for callers that must not create one.
  static MatchState* Find();

  int currentLevel = 0;
  LevelState state = LevelState::Intro;
  int difficulty = 0;
  engine::Handle<FloorManager> floorManager;
  std::vector<engine::Handle<Team>> teams;
  engine::Handle<Team> playerTeam;
  engine::Handle<Floor> finalFloor;
  // Entry i: pushers each bridge of floor i needs; the number of entries is the number of
  // bridge floors.
  std::vector<int> bridgeCapacities;
  int wonTeamID = 0;

  // The team at this place of `teams` (in a match scene the place is its id) as every
  // folder may know it; null past the list or for an empty place.
  RaceTeam* teamAt(int index) const;

  // Over once won, lost or drawn: nothing of the race moves on after that.
  bool isGameOver() const { return state == LevelState::Ended; }

  engine::Event& GameLostEvent() { return gameLost_; }
  engine::Event& GameWonEvent() { return gameWon_; }
  engine::Event& GameDrawEvent() { return gameDraw_; }
  engine::Event& StressEvent() { return stress_; }
  // The race moments a player hears or feels (crushes, climbs, arrivals...).
  MatchEvents& Events() { return events_; }

  int GetLevel();
  // Stores the level only; this match keeps its currentLevel.
  void SetLevel(int level);
  void StartGame();
  // The first team onto the final floor decides the match: won for the player's team, lost
  // for a rival's. False when the match was decided already, and nothing changes.
  bool ReachFinalFloor(int teamId);
  void WinGame();
  void LoseGame();
  void DrawGame();

 protected:
  // Traces every change. An ended match stays ended: a countdown finishing after the
  // outcome must not set it playing again.
  void SetState(LevelState newState);
  void TraceState() const;

 private:
  engine::Event gameLost_;
  engine::Event gameWon_;
  engine::Event gameDraw_;
  engine::Event stress_;
  MatchEvents events_;
};

const char* ToString(MatchState::LevelState state);

}  // namespace game
