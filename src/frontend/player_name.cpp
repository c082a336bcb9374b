#include "frontend/player_name.h"

#include "match/settings.h"
#include "platform/services/prefs/stored_settings.h"

namespace game {

namespace {
// Used when no tuning asset is published (a scene opened on its own).
constexpr const char* kDefaultPlayerNameKey = "playerName";
}  // namespace

std::string PlayerNameKey() {
  if (Settings::s && !Settings::s->staticKeys.playerName.empty()) return Settings::s->staticKeys.playerName;
  return kDefaultPlayerNameKey;
}

std::string StoredPlayerName() {
  const std::string key = PlayerNameKey();
  return engine::StoredSettings::HasKey(key) ? engine::StoredSettings::GetString(key) : std::string();
}

void StorePlayerName(const std::string& name) { engine::StoredSettings::SetString(PlayerNameKey(), name); }

}  // namespace game
