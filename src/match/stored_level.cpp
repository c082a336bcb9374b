/*
 * Reads and writes the player's level in stored settings, within kFirstLevel to kLastLevel.
 * ReadStoredLevel returns a valid int as it is; for anything else it settles on a level in range,
 * writes that back through StoreLevel and returns it, so the next read finds a plain int.
 * StoreLevel refuses a level out of range instead of clamping it, while SteppedLevel clamps, so
 * its result can be stored.
 */
#include "match/stored_level.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/debug_log.h"
#include "platform/services/prefs/stored_settings.h"

namespace game {

namespace {

std::optional<int> LevelFromText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  const std::size_t last = text.find_last_not_of(" \t");
  // Empty or all-blank text has no first character to cut from.
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, last - first + 1);
  int level = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  // The whole trimmed text must be a number: " 5 " gives 5, while "5a" stops at the a and gives
  // nothing.
  if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return level;
}

}  // namespace

int ReadStoredLevel() {
  if (!engine::StoredSettings::HasKey(kLevelKey)) {
    StoreLevel(kFirstLevel);
    return kFirstLevel;
  }
  // The two defaults are 0 and 1: a stored int 5 reads as 5 both times, while a text reads as 0
  // and then 1, so the answers differ.
  const int stored = engine::StoredSettings::GetInt(kLevelKey, kFirstLevel - 1);
  // Two defaults tell an int from a value of the other type.
  const bool storedAsInt = stored == engine::StoredSettings::GetInt(kLevelKey, kFirstLevel);
  if (storedAsInt && stored >= kFirstLevel && stored <= kLastLevel) return stored;
  const std::string text = engine::StoredSettings::GetString(kLevelKey);
  const std::optional<int> level = storedAsInt ? std::optional<int>(stored) : LevelFromText(text);
  if (level && *level > kLastLevel) {
    engine::Debug::LogWarning(std::string("stored settings: ") + kLevelKey + " " + std::to_string(*level) +
                              " is past the last level; playing level " + std::to_string(kLastLevel));
    StoreLevel(kLastLevel);
    return kLastLevel;
  }
  if (level && *level >= kFirstLevel) {
    StoreLevel(*level);
    return *level;
  }
  engine::Debug::LogWarning(std::string("stored settings: ") + kLevelKey + " " +
                            (level ? std::to_string(*level) : "\"" + text + "\"") +
                            " is not a level (1 or more); playing level 1");
  StoreLevel(kFirstLevel);
  return kFirstLevel;
}

void StoreLevel(int level) {
  if (level < kFirstLevel || level > kLastLevel) {
    engine::Debug::LogError("stored level " + std::to_string(level) + " refused: levels go from " +
                            std::to_string(kFirstLevel) + " to " + std::to_string(kLastLevel));
    return;
  }
  engine::StoredSettings::SetInt(kLevelKey, level);
}

int SteppedLevel(int level, int step) {
  // Added as long long so that a large step cannot overflow before the clamp: 999999 + 1 gives
  // 999999, and 1 - 3 gives 1.
  const long long stepped = static_cast<long long>(level) + step;
  return static_cast<int>(std::clamp<long long>(stepped, kFirstLevel, kLastLevel));
}

}  // namespace game
