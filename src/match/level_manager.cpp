#include "match/level_manager.h"

#include <algorithm>
#include <cmath>

#include "match/counter_controller.h"
#include "match/game_manager.h"
#include "match/level_plan.h"
#include "match/settings.h"
#include "match/stored_level.h"
#include "platform/base/math/random.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/data/field_codec.h"
#include "platform/data/fields.h"
#include "platform/haptics/haptics.h"
#include "platform/scene/singleton.h"
#include "platform/scene/world.h"
#include "platform/services/app_events.h"

namespace game {

namespace {
// A debug difficulty beyond int's range cannot be converted; it saturates here instead.
constexpr float kLargestDebugDifficulty = 1e9f;

}  // namespace

LevelManager& LevelManager::Instance() { return *engine::Singleton<LevelManager>::GetOrCreate("LevelManager"); }

LevelManager* LevelManager::Find() { return engine::Singleton<LevelManager>::Get(); }

void LevelManager::Awake() {
  // Not kept across loads: every match scene brings its own.
  // A duplicate hub is on its way out: it must neither listen nor change the level.
  if (!engine::Singleton<LevelManager>::Claim(*this)) return;
  engine::Time::SetTargetFrameRate(GameManager::kTargetFrameRate);
  // Subscribed before any other component of the match exists, so these run first.
  GameLostEvent().Subscribe(*this, [this] { GameLost(); });
  GameWonEvent().Subscribe(*this, [this] { GameWon(); });
  GameDrawEvent().Subscribe(*this, [this] { GameDraw(); });
  SetDifficulty(GetLevel());
}

void LevelManager::Start() {
  SetState(LevelState::Intro);
  TraceState();
  StartBeginCountdown();
}

void LevelManager::Update() {
  if (difficultyDebug != 0)
    difficulty = static_cast<int>(
        std::trunc(std::clamp(difficultyDebug, -kLargestDebugDifficulty, kLargestDebugDifficulty)));
}

void LevelManager::OnDestroy() { engine::Singleton<LevelManager>::Release(*this); }

void LevelManager::LoadDebugLevel() {
  SetLevel(currentLevel);
  // Keep the run's level in step, or a win after the jump would continue from the old one.
  if (GameManager* run = engine::Singleton<GameManager>::Get()) run->currentLevel = currentLevel;
  engine::World& world = engine::World::Current();
  world.LoadScene(world.activeSceneIndex());
}

void LevelManager::SetDifficulty(int forLevel) {
  bridgeCapacities = level_plan::BridgeCapacitiesFor(forLevel, engine::Random::Shared());
  Settings::Instance().lastDifficulty = difficulty;
  engine::Trace::Event("match_level", {{"level", forLevel}, {"bridgeCapacities", bridgeCapacities}});
}

void LevelManager::StartBeginCountdown() {
  // The countdown must be heard: where the platform first needs the player's tap to play
  // sound (the first page load in a browser), it waits for that tap.
  if (engine::AppEvents::awaitingPlayerGesture()) {
    StartRoutine(CountdownAfterPlayerGesture());
    return;
  }
  // Without a counter there is nothing to count on: the match must still start.
  if (CounterController* display = counter.Get())
    StartRoutine(display->StartCountingFrom(kCountdownFrom));
  else
    StartGame();
}

engine::Routine LevelManager::CountdownAfterPlayerGesture() {
  co_await engine::WaitWhile{[] { return engine::AppEvents::awaitingPlayerGesture(); }};
  StartBeginCountdown();
}

void LevelManager::GameWon() {
  Settings::Instance().shouldLoadPreviousSetup = false;
  Events().Raise({MatchEventKind::MatchWon, wonTeamID});
  EndMatch("won");
  engine::Haptics::Success();
}

void LevelManager::GameLost() {
  Settings::Instance().shouldLoadPreviousSetup = true;
  Events().Raise({MatchEventKind::MatchLost, wonTeamID});
  EndMatch("lost");
  engine::Haptics::Failure();
}

void LevelManager::GameDraw() {
  Settings::Instance().shouldLoadPreviousSetup = true;
  Events().Raise({MatchEventKind::MatchLost, wonTeamID});
  EndMatch("draw");
  engine::Haptics::Failure();
}

void LevelManager::EndMatch(const char* outcome) {
  engine::Trace::Event("match_outcome", {{"outcome", outcome}, {"wonTeamID", wonTeamID}});
  SetState(LevelState::Ended);
}

}  // namespace game

// Before every other component of the match: the level, the bridge capacities and its own
// outcome handlers are in place before anyone else listens.
ENGINE_REGISTER_COMPONENT(game::LevelManager, -300);
