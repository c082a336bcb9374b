#pragma once

namespace game {

// The level number the player has reached, kept in stored settings under "levelCount".
inline constexpr const char* kLevelKey = "levelCount";
inline constexpr int kFirstLevel = 1;

// Reads the stored level; a missing key reads as the first level and is stored as such,
// so every later reader sees the same value. A level written as text ("5") is the player's
// progress all the same and is read as that level; a value that is no level (0, -3,
// "abc") reads as the first level, with a warning.
int ReadStoredLevel();
// Levels below the first are refused with an error and nothing is stored.
void StoreLevel(int level);

// `level` moved by `step`, never below the first level nor past the largest int.
int SteppedLevel(int level, int step);

}  // namespace game
