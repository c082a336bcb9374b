/*
 * OnEnable writes the stored number to the Text on the same object, adding one under showNextLevel
 * and the prefix under showWithText: a stored 4 can read "Level 5".
 */
#include "presentation/level_number.h"

#include <string>

#include "match/stored_level.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/text.h"

namespace game {

void LevelNumber::OnEnable() {
  auto* label = GetComponent<engine::Text>();
  if (!label || !engine::StoredSettings::HasKey(kLevelKey)) return;
  int level = engine::StoredSettings::GetInt(kLevelKey);
  if (showNextLevel) ++level;
  label->text = showWithText ? kPrefix + std::to_string(level) : std::to_string(level);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::LevelNumber);
