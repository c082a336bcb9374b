#include "match/stored_level.h"

#include "platform/core/prefs/stored_settings.h"

namespace game {

int ReadStoredLevel() {
  if (!engine::StoredSettings::HasKey(kLevelKey)) StoreLevel(kFirstLevel);
  return engine::StoredSettings::GetInt(kLevelKey, kFirstLevel);
}

void StoreLevel(int level) { engine::StoredSettings::SetInt(kLevelKey, level); }

}  // namespace game
