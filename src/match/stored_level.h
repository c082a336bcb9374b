#pragma once

namespace game {

// The level number the player has reached, kept in stored settings under "levelCount".
inline constexpr const char* kLevelKey = "levelCount";
inline constexpr int kFirstLevel = 1;

// Reads the stored level; a missing key reads as the first level and is stored as such,
// so every later reader sees the same value.
int ReadStoredLevel();
void StoreLevel(int level);

}  // namespace game
