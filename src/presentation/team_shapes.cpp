/*
 * Maps team ids to text symbols and stores the on/off choice as 1 or 0, off until something is
 * stored.
 */
#include "presentation/team_shapes.h"

#include <array>

#include "platform/services/prefs/stored_settings.h"

namespace game::team_shapes {

namespace {
constexpr std::array<const char*, 4> kShapes{"\u25CF", "\u25B2", "\u25A0", "\u25C6"};
}  // namespace

std::string ShapeOf(int teamId) {
  const int count = static_cast<int>(kShapes.size());
  // Adding count keeps negative ids in range: -1 gives 3, and 5 gives 1.
  return kShapes[static_cast<size_t>(((teamId % count) + count) % count)];
}

bool Shown() { return engine::StoredSettings::GetInt(kSettingKey, 0) != 0; }

void SetShown(bool shown) { engine::StoredSettings::SetInt(kSettingKey, shown ? 1 : 0); }

}  // namespace game::team_shapes
