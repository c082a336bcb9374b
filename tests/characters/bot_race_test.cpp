// Whole matches of the shipped scene, played by the bot brains: the race must end, and a
// bot going for its bridge leads its crowd there, not into its tower (which it never climbs).
#include <map>
#include <set>
#include <string>

#include "../match/shipped_match_fixture.h"
#include "app/scenes.h"
#include "characters/team.h"
#include "match/stored_level.h"
#include "platform/audio/audio_clips.h"
#include "platform/base/math/random.h"
#include "platform/data/assets.h"
#include "platform/input/screen.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"

namespace game {
namespace {

constexpr int kBootScene = 0;
constexpr double kFrame = 1.0 / 60;
// Far beyond the longest match the balance allows, so only a stalled race runs out.
constexpr double kLongestMatchSeconds = 300;

// A bot's crowd trails it and spreads behind it: the humans that stray into its tower's area
// on the way to its bridge are lost to it. A straggler now and then; before the bots lined
// up in front of the towers' areas and aside from their towers, half of them.
constexpr double kMostStrayingShare = 0.05;

class BotRaceTest : public ShippedGameTest {
 protected:
  // Loads the match at the level, as the search button would, and plays it to its end with
  // the player standing.
  engine::Handle<LevelManager> PlayMatch(int level, unsigned seed) {
    engine::Random::Shared().Seed(seed);
    StoreLevel(level);
    // The boot scene publishes the tuning asset and opens the finding-players screen.
    EXPECT_EQ(world().LoadSceneNow(kBootScene), std::nullopt);
    Frame(kFrame);
    EXPECT_EQ(world().LoadSceneNow(GameManager::kGameScene), std::nullopt);
    const engine::Handle<LevelManager> match = LevelManager::Find();
    if (!match) return match;
    const int frames = static_cast<int>(kLongestMatchSeconds / kFrame);
    for (int i = 0; i < frames && match && !match->isGameOver(); ++i) Frame(kFrame);
    return match;
  }
};

TEST_F(BotRaceTest, FourTeamsAtLevelThreeRaceUntilABotWinsWhileThePlayerStands) {
  const engine::Handle<LevelManager> match = PlayMatch(3, 7);
  ASSERT_TRUE(match);
  ASSERT_EQ(match->currentLevel, 3);
  ASSERT_EQ(world().fatalError(), std::nullopt) << *world().fatalError();
  ASSERT_TRUE(match->isGameOver()) << "no team reached the final floor in " << kLongestMatchSeconds << " s";
  EXPECT_NE(match->wonTeamID, 0) << "the player never moved";

  std::set<int> planners;
  for (const auto& plan : Traced("plan")) planners.insert(plan["team"].get<int>());
  EXPECT_EQ(planners, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(Traced("match_outcome").size(), 1u);
}

struct RoutingCase {
  const char* name;
  int level;
  unsigned seed;
};

class BotRoutingTest : public BotRaceTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(BotRoutingTest, ABotGoingForItsBridgeLeadsNoCrowdIntoItsTower) {
  const RoutingCase& c = GetParam();
  const engine::Handle<LevelManager> match = PlayMatch(c.level, c.seed);
  ASSERT_TRUE(match);
  ASSERT_EQ(world().fatalError(), std::nullopt) << *world().fatalError();
  ASSERT_TRUE(match->isGameOver()) << "no team reached the final floor in " << kLongestMatchSeconds << " s";

  // The plan a team follows at a frame is its last plan up to that frame; its humans led
  // into its tower while that plan is the bridge are the strays.
  std::map<int, std::vector<std::pair<int, std::string>>> plans;
  for (const auto& plan : Traced("plan"))
    if (plan.contains("decision")) plans[plan["team"].get<int>()].emplace_back(plan["frame"].get<int>(), plan["decision"].get<std::string>());
  std::map<int, int> strays;
  for (const auto& led : Traced("follower_to_tower", "fromCrowd", true)) {
    const int team = led["team"].get<int>();
    if (team == Team::kPlayerId) continue;
    std::string decision;
    for (const auto& [frame, made] : plans[team])
      if (frame <= led["frame"].get<int>()) decision = made;
    if (decision == "Advance") ++strays[team];
  }
  std::map<int, int> gathered;
  for (const auto& joined : Traced("follower_spawned")) ++gathered[joined["team"].get<int>()];
  for (int team = 1; team <= 3; ++team) {
    ASSERT_GT(gathered[team], 0) << "team " << team << " gathered nobody";
    EXPECT_LE(strays[team], kMostStrayingShare * gathered[team])
        << "team " << team << " led " << strays[team] << " of its " << gathered[team]
        << " humans into its tower on the way to its bridge";
  }
}

INSTANTIATE_TEST_SUITE_P(Matches, BotRoutingTest,
                         ::testing::Values(RoutingCase{"LevelThreeSeed3", 3, 3}, RoutingCase{"LevelThreeSeed12", 3, 12},
                                           RoutingCase{"LevelSixSeed5", 6, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
