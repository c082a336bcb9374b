#include "match/game_manager.h"

#include "match/settings.h"
#include "match/stored_level.h"
#include "platform/audio/audio_source.h"
#include "platform/base/time.h"
#include "platform/data/field_codec.h"
#include "platform/data/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/singleton.h"
#include "platform/scene/world.h"
#include "platform/services/app_events.h"

namespace game {

GameManager& GameManager::Instance() { return *engine::Singleton<GameManager>::GetOrCreate("GameManager"); }

void GameManager::Awake() {
  // A second one is on its way out: it must not load a scene over the run's.
  if (!engine::Singleton<GameManager>::Claim(*this)) return;
  gameObject().DontDestroyOnLoad();
  // Players expect a hidden game to stand still rather than race on without them.
  engine::AppEvents::visibilityChanged().Subscribe(*this, [this] { OnHideGame(engine::AppEvents::isVisible()); });
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  currentLevel = GetLevel();
  // The very first match skips the fake search; every later one goes through it. Its
  // countdown then comes before any touch, so the platform is asked for one where sound
  // needs it; the search button is that touch for the later ones.
  if (currentLevel == kFirstLevel) {
    engine::AppEvents::RequestPlayerGesture();
    LoadGameScene();
  } else
    LoadFindingPlayersScene();
}

void GameManager::OnDestroy() { engine::Singleton<GameManager>::Release(*this); }

int GameManager::GetLevel() {
  currentLevel = ReadStoredLevel();
  return currentLevel;
}

void GameManager::SetLevel(int level) {
  StoreLevel(level);
  if (level >= kFirstLevel) currentLevel = level;
}

void GameManager::LevelPassed() { SetLevel(SteppedLevel(currentLevel, 1)); }

const RivalIdentity* GameManager::FoundRival(int teamId) const {
  if (teamId < 0 || teamId >= static_cast<int>(rivals_.size()) || !rivals_[teamId]) return nullptr;
  return &*rivals_[teamId];
}

RivalIdentity GameManager::KeepRival(int teamId, RivalIdentity drawn) {
  if (const RivalIdentity* found = FoundRival(teamId)) return *found;
  if (teamId < 0) return drawn;
  if (teamId >= static_cast<int>(rivals_.size())) rivals_.resize(static_cast<size_t>(teamId) + 1);
  rivals_[teamId] = drawn;
  return drawn;
}

void GameManager::LoadFindingPlayersScene() {
  rivals_.clear();
  engine::World::Current().LoadScene(kFindingPlayersScene);
}

void GameManager::LoadGameScene() { engine::World::Current().LoadScene(kGameScene); }

// Sound keeps its own clock, so it is held with the game: music must not play on in a
// hidden tab, and a clip resumes where it stood.
void GameManager::OnHideGame(bool isGameShown) {
  engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
  engine::SetAudioPaused(!isGameShown);
}

void GameManager::CheckBuilt(engine::FieldReader& reader) const {
  if (Settings::s) return;
  for (const Settings* holder : engine::World::Current().FindObjectsOfType<Settings>(true))
    if (holder->_settings) return;
  reader.Fail("expected a Settings object beside it carrying the tuning asset (\"_settings\": \"GameSettings\"): "
              "the game starts here and every part of it reads that asset, got none");
}

}  // namespace game

// Right after the tuning asset: the run holds the level before a scene reads it.
ENGINE_REGISTER_COMPONENT(game::GameManager, -400);
