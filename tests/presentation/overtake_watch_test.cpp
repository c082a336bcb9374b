/*
 * Feeds the watch made-up leads, look by look, and checks at which looks it tells that a rival
 * passed the player. The watch carries each rival's standing from one look to the next, so the
 * order of the looks matters.
 */
#include "presentation/overtake_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

// A rival is clearly ahead only when its lead is greater than this; a lead of exactly 1 does not
// count.
constexpr float kWatchMargin = 1;

struct OvertakeCase {
  const char* name;
  // One rival's lead over the player's leader, look after look (none: not racing).
  std::vector<std::optional<float>> leads;
  // The looks at which the watch says the rival passed.
  std::vector<size_t> passedAt;
};

class OvertakeWatchTest : public ::testing::TestWithParam<OvertakeCase> {};

TEST_P(OvertakeWatchTest, TellsOnlyWhenARivalThatWasBehindGetsAhead) {
  OvertakeWatch watch(kWatchMargin);
  std::vector<size_t> passed;
  const auto& leads = GetParam().leads;
  // The first slot is the player's own and stays empty; the rival is in the second.
  for (size_t look = 0; look < leads.size(); ++look)
    if (watch.Passed({std::nullopt, leads[look]})) passed.push_back(look);
  EXPECT_EQ(passed, GetParam().passedAt);
}

// In BehindThenAhead, -3 sets the rival behind, -0.5 and 0.5 lie within the margin, and 2 is clear
// of it: look 3 tells.
INSTANTIATE_TEST_SUITE_P(
    Races, OvertakeWatchTest,
    ::testing::Values(OvertakeCase{"BehindThenAhead", {-3.f, -0.5f, 0.5f, 2.f, 5.f}, {3}},
                      OvertakeCase{"LevelAtTheStartThenAheadPassedNobody", {0.f, 0.5f, 2.f, 4.f}, {}},
                      OvertakeCase{"AheadAtTheStartPassedNobody", {3.f, 4.f}, {}},
                      OvertakeCase{"SideBySideDoesNotFlicker", {-2.f, 0.9f, -0.9f, 0.9f, -0.9f, 0.9f}, {}},
                      OvertakeCase{"PassedTwiceWhenPassedBackInBetween", {-2.f, 2.f, -2.f, 2.f}, {1, 3}},
                      OvertakeCase{"ExactlyTheMarginIsNotClear", {-2.f, 1.f, -1.f, 1.f}, {}},
                      OvertakeCase{"ATeamNotRacingIsSkippedAndKeepsItsStanding",
                                   {-2.f, std::nullopt, 2.f},
                                   {2}}),
    [](const ::testing::TestParamInfo<OvertakeCase>& info) { return std::string(info.param.name); });

// The last rival goes from -2 through 0 to 2 and is told at the third look, the first rival at the
// fourth. The middle one leads from the start and is not told.
TEST(OvertakeWatchRivals, EachRivalIsWatchedOnItsOwn) {
  OvertakeWatch watch(kWatchMargin);
  EXPECT_FALSE(watch.Passed({std::nullopt, -2.f, 3.f, -2.f}));
  EXPECT_FALSE(watch.Passed({std::nullopt, -2.f, 3.f, 0.f}));
  EXPECT_TRUE(watch.Passed({std::nullopt, -2.f, 3.f, 2.f}));
  EXPECT_TRUE(watch.Passed({std::nullopt, 2.f, 3.f, 2.f}));
  EXPECT_FALSE(watch.Passed({std::nullopt, 2.f, 3.f, 2.f}));
}

}  // namespace
}  // namespace game
