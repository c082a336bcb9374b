#pragma once
#include "match/match_state.h"
#include "match/stored_level.h"
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"

namespace game {

class CounterController;

// The match scene's hub: the match's state (what every folder reads, MatchState) with the
// designer's fields, the level's bridge capacities, the countdown and the outcome's
// effects (music, vibration, the setup kept for a retry); the stage and the teams come
// from the MatchLineup beside it. One per match scene; it must be
// created before every other component of that scene (the execution order at its
// registration puts it first), so its own outcome handlers run first.
class LevelManager : public MatchState {
 public:
  static constexpr int kCountdownFrom = 3;

  // The live instance; made on a new "LevelManager" object when there is none.
  static LevelManager& Instance();
  // The live instance or null, for callers that must not create one.
  static LevelManager* Find();

  engine::Handle<CounterController> counter;
  engine::Handle<engine::GameObject> confettiShower;
  // A designer override of difficulty while non-zero, truncated toward zero.
  float difficultyDebug = 0;

  // Stores currentLevel and reloads the match, which then plays that level.
  void LoadDebugLevel();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The stage and the teams are wired by the MatchLineup beside it, which knows their types.
  ENGINE_FIELDS(difficulty, counter, confettiShower, difficultyDebug);
  ENGINE_FIELD_RANGES((difficulty, 0, kLastLevel), (difficultyDebug, 0, kLastLevel));

 private:
  void SetDifficulty(int forLevel);
  void StartBeginCountdown();
  engine::Routine CountdownAfterPlayerGesture();
  void GameWon();
  void GameLost();
  void GameDraw();
  // What every outcome handler does after its music: the match is over.
  void EndMatch(const char* outcome);
};

}  // namespace game
