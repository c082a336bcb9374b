#include "match/settings.h"

#include "platform/data/field_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/singleton.h"

namespace game {

Settings& Settings::Instance() { return *engine::Singleton<Settings>::GetOrCreate("Settings"); }

void Settings::Awake() {
  gameObject().DontDestroyOnLoad();
  engine::Singleton<Settings>::Claim(*this);
  // Even a second holder publishes its asset if none is out yet: readers only need one.
  if (!s) s = _settings.Get();
}

void Settings::OnDestroy() { engine::Singleton<Settings>::Release(*this); }

void Settings::CheckBuilt(engine::FieldReader& reader) const {
  if (_settings) return;
  engine::FieldReader::Step step(reader, "_settings");
  reader.Fail("expected the tuning asset (\"GameSettings\") that every part of the game reads, got nothing");
}

}  // namespace game

// First of all: the tuning asset is published before anything reads it.
ENGINE_REGISTER_COMPONENT(game::Settings, -500);
ENGINE_REGISTER_ASSET(game::GameSettings);
