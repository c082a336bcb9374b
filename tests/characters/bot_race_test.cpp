// A whole match of the shipped scene, played by the bot brains: the race must end.
#include <set>
#include <string>

#include "../match/shipped_match_fixture.h"
#include "app/scenes.h"
#include "characters/team.h"
#include "match/stored_level.h"
#include "platform/audio/audio_clips.h"
#include "platform/core/data/assets.h"
#include "platform/core/math/random.h"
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

using BotRaceTest = ShippedGameTest;

TEST_F(BotRaceTest, FourTeamsAtLevelThreeRaceUntilABotWinsWhileThePlayerStands) {
  engine::Random::Shared().Seed(7);
  StoreLevel(3);
  // The boot scene publishes the tuning asset and opens the finding-players screen; the
  // match is loaded in its place, as the search button would.
  ASSERT_EQ(world().LoadSceneNow(kBootScene), std::nullopt);
  Frame(kFrame);
  ASSERT_EQ(world().LoadSceneNow(GameManager::kGameScene), std::nullopt);
  const engine::Handle<LevelManager> match = LevelManager::Find();
  ASSERT_TRUE(match);
  ASSERT_EQ(match->currentLevel, 3);

  const int frames = static_cast<int>(kLongestMatchSeconds / kFrame);
  for (int i = 0; i < frames && match && !match->isGameOver; ++i) Frame(kFrame);
  ASSERT_TRUE(match);
  ASSERT_EQ(world().fatalError(), std::nullopt) << *world().fatalError();
  ASSERT_TRUE(match->isGameOver) << "no team reached the final floor in " << kLongestMatchSeconds << " s";
  EXPECT_NE(match->wonTeamID, 0) << "the player never moved";

  std::set<int> planners;
  for (const auto& plan : Traced("plan")) planners.insert(plan["team"].get<int>());
  EXPECT_EQ(planners, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(Traced("match_outcome").size(), 1u);
}

}  // namespace
}  // namespace game
