/*
 * Checks how the player's level is read, stored and stepped, against a settings store held in
 * memory. Reading repairs a bad value and writes the result back, storing refuses one, and
 * stepping stays between 1 and kLastLevel. Log lines are counted along with the values, so a
 * silent repair or refusal fails as well. The backend is shared by the process, so tests that
 * install one put an empty one in its place when they finish.
 */
#include "match/stored_level.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "platform/base/debug_log.h"
#include "platform/services/prefs/memory_settings_backend.h"
#include "platform/services/prefs/stored_settings.h"

namespace game {
namespace {

using engine::SettingsMap;
using engine::StoredSettings;

// The ends of int, where adding a step before limiting the result would overflow.
constexpr int kLargest = std::numeric_limits<int>::max();
constexpr int kSmallest = std::numeric_limits<int>::min();

struct StoredLevelCase {
  const char* name;
  SettingsMap stored;
  int level;
  // Zero for a missing level or one usable as it stands, even as text; one when the stored value
  // had to be replaced.
  std::size_t warnings;
};

class StoredLevelTest : public ::testing::TestWithParam<StoredLevelCase> {
 protected:
  void TearDown() override { StoredSettings::UseBackend(std::make_unique<engine::MemorySettingsBackend>()); }
};

// The level is the player's progress: read whenever it can be, never below the first.
TEST_P(StoredLevelTest, ReadsTheLevelAndStoresItBackAsAnInteger) {
  StoredSettings::UseBackend(std::make_unique<engine::MemorySettingsBackend>(GetParam().stored));
  engine::Debug::ScopedLogCapture log;
  EXPECT_EQ(ReadStoredLevel(), GetParam().level);
  // The store itself must now hold the integer: the text " 12 " becomes 12, and -3 becomes 1.
  EXPECT_EQ(StoredSettings::GetInt(kLevelKey), GetParam().level);
  EXPECT_EQ(log.Count(engine::Debug::Level::Warning), GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StoredLevelTest,
    ::testing::Values(StoredLevelCase{"Missing", {}, 1, 0}, StoredLevelCase{"Five", {{kLevelKey, 5}}, 5, 0},
                      StoredLevelCase{"Last", {{kLevelKey, kLastLevel}}, kLastLevel, 0},
                      // Past the last level (the largest int: one more win would overflow).
                      StoredLevelCase{"Largest", {{kLevelKey, kLargest}}, kLastLevel, 1},
                      StoredLevelCase{"LargestText", {{kLevelKey, std::string("2147483647")}}, kLastLevel, 1},
                      StoredLevelCase{"Text", {{kLevelKey, std::string("5")}}, 5, 0},
                      StoredLevelCase{"TextWithSpaces", {{kLevelKey, std::string(" 12 ")}}, 12, 0},
                      StoredLevelCase{"Zero", {{kLevelKey, 0}}, 1, 1},
                      StoredLevelCase{"Negative", {{kLevelKey, -3}}, 1, 1},
                      StoredLevelCase{"NegativeText", {{kLevelKey, std::string("-3")}}, 1, 1},
                      StoredLevelCase{"NotANumber", {{kLevelKey, std::string("five")}}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreLevelTest, LevelsBelowTheFirstOrPastTheLastAreRefused) {
  StoredSettings::UseBackend(std::make_unique<engine::MemorySettingsBackend>(SettingsMap{{kLevelKey, 4}}));
  engine::Debug::ScopedLogCapture log;
  StoreLevel(0);
  StoreLevel(-1);
  StoreLevel(kLastLevel + 1);
  StoreLevel(kLargest);
  // Still 4 after four calls: a bad level is dropped, not limited to the nearest valid one as it
  // is when read.
  EXPECT_EQ(StoredSettings::GetInt(kLevelKey), 4);
  EXPECT_EQ(log.Count(engine::Debug::Level::Error), 4u);
  // There is no fixture here to do this in a TearDown.
  StoredSettings::UseBackend(std::make_unique<engine::MemorySettingsBackend>());
}

TEST(SteppedLevelTest, NeverOverflowsNorLeavesTheLevels) {
  struct Step {
    int level, step, expected;
  };
  // 5 and -1 give 4, while 1 and -1 stay at 1. The sums kLargest + 1 and kSmallest - 1 do not fit
  // in an int, so the limits must apply without forming them; kLargest - 1 + 1 fits, yet still has
  // to come down to kLastLevel.
  for (const Step& c : {Step{5, 1, 6}, Step{5, -1, 4}, Step{1, -1, 1}, Step{kLargest, 1, kLastLevel},
                        Step{kSmallest, -1, 1}, Step{kLargest - 1, 1, kLastLevel}, Step{kLastLevel, 1, kLastLevel},
                        Step{kLastLevel - 1, 1, kLastLevel}}) {
    EXPECT_EQ(SteppedLevel(c.level, c.step), c.expected) << c.level << " " << c.step;
  }
}

}  // namespace
}  // namespace game
