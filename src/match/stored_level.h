#pragma once

namespace game {

// The level number the player has reached, kept in stored settings under "levelCount".
inline constexpr const char* kLevelKey = "levelCount";
inline constexpr int kFirstLevel = 1;
// The highest level there is. Levels past 6 all play alike; a ceiling far beyond any
// player's reach keeps every sum a level takes part in (a win, a rival's shown level)
// inside an int.
inline constexpr int kLastLevel = 999999;

// Reads the stored level; a missing key reads as the first level and is stored as such,
// so every later reader sees the same value. A level written as text ("5") is the player's
// progress all the same and is read as that level; a value that is no level (0, -3,
// "abc") reads as the first level, one past the last as the last, with a warning.
int ReadStoredLevel();
// Levels below the first or past the last are refused with an error and nothing is stored.
void StoreLevel(int level);

// `level` moved by `step`, never below the first level nor past the last.
int SteppedLevel(int level, int step);

}  // namespace game
