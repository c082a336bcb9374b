#include "match/settings.h"

#include "platform/core/game_object.h"
#include "platform/core/singleton.h"

namespace game {

Settings& Settings::Instance() { return *engine::Singleton<Settings>::GetOrCreate("Settings"); }

void Settings::Awake() {
  gameObject().DontDestroyOnLoad();
  engine::Singleton<Settings>::Claim(*this);
  // Even a second holder publishes its asset if none is out yet: readers only need one.
  if (!s) s = _settings.Get();
}

void Settings::OnDestroy() { engine::Singleton<Settings>::Release(*this); }

void Settings::Describe(engine::Fields<Settings>& f) { f.Add("_settings", &Settings::_settings); }

void StaticKeys::Describe(engine::Fields<StaticKeys>& f) {
  f.Add("levelCount", &StaticKeys::levelCount)
      .Add("gemCount", &StaticKeys::gemCount)
      .Add("playerName", &StaticKeys::playerName);
}

void GameSettings::Describe(engine::Fields<GameSettings>& f) {
  f.Add("debugMode", &GameSettings::debugMode)
      .Add("colorCodedCollectibles", &GameSettings::colorCodedCollectibles)
      .Add("runnerStackShoulderHeight", &GameSettings::runnerStackShoulderHeight)
      .Add("blockerPusherDropPeriod", &GameSettings::blockerPusherDropPeriod)
      .Add("failOutcomeText", &GameSettings::failOutcomeText)
      .Add("winOutcomeText", &GameSettings::winOutcomeText)
      .Add("runnerPrefab", &GameSettings::runnerPrefab)
      .Add("teamColors", &GameSettings::teamColors)
      .Add("leaderColors", &GameSettings::leaderColors)
      .Add("activatedPusherColor", &GameSettings::activatedPusherColor)
      .Add("inactivePusherColor", &GameSettings::inactivePusherColor)
      .Add("collectParticle", &GameSettings::collectParticle)
      .Add("collectiblePrefab", &GameSettings::collectiblePrefab)
      .Add("collectibleSelfParticle", &GameSettings::collectibleSelfParticle)
      .Add("feedbackPrefab", &GameSettings::feedbackPrefab)
      .Add("staticKeys", &GameSettings::staticKeys);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Settings);
ENGINE_REGISTER_ASSET(game::GameSettings);
