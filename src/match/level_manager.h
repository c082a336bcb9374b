#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/data/fields.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "match/match_events.h"

namespace game {

class CounterController;
class FloorManager;
class Floor;
class Team;

// The hub of one match: the level and its bridge capacities, the countdown, the match
// state and the outcome events everything else in the match listens to. One per match
// scene; it must be created before every other component of that scene (the
// execution order at its registration puts it first), so its own outcome handlers run first.
class LevelManager : public engine::Component {
 public:
  enum class LevelState { Intro = 0, Playing = 1, LevelEnd = 2, Ended = 3 };

  static constexpr int kCountdownFrom = 3;

  // The live instance; made on a new "LevelManager" object when there is none.
  static LevelManager& Instance();
  // The live instance or null, for callers that must not create one.
  static LevelManager* Find();

  int currentLevel = 0;
  engine::Handle<FloorManager> floorManager;
  LevelState state = LevelState::Intro;
  int difficulty = 0;
  std::vector<engine::Handle<Team>> teams;
  engine::Handle<Team> playerTeam;
  engine::Handle<CounterController> counter;
  engine::Handle<Floor> finalFloor;
  // Entry i: pushers each bridge of floor i needs; the number of entries is the number of
  // bridge floors.
  std::vector<int> bridgeCapacities;
  bool isGameOver = false;
  int wonTeamID = 0;
  // Declared for designers; tower capacities come from the towers themselves.
  std::vector<int> towerCapacities;
  engine::Handle<engine::GameObject> confettiShower;
  // A designer override of difficulty while non-zero, truncated toward zero.
  float difficultyDebug = 0;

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
  void WinGame();
  void LoseGame();
  void DrawGame();
  // Stores currentLevel and reloads the match, which then plays that level.
  void LoadDebugLevel();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  ENGINE_FIELDS(floorManager, difficulty, teams, playerTeam, counter, finalFloor, towerCapacities,
                confettiShower, difficultyDebug);
  // A match needs its stage, the player's team and every team at the index of its id.
  void CheckBuilt(engine::FieldReader& reader) const;

 private:
  void SetDifficulty(int forLevel);
  void SetState(LevelState newState);
  void StartBeginCountdown();
  engine::Routine CountdownAfterPlayerGesture();
  void GameWon();
  void GameLost();
  void GameDraw();
  // What every outcome handler does after its music: the match is over.
  void EndMatch(const char* outcome);

  engine::Event gameLost_;
  engine::Event gameWon_;
  engine::Event gameDraw_;
  engine::Event stress_;
  MatchEvents events_;
};

const char* ToString(LevelManager::LevelState state);

}  // namespace game
