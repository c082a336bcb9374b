// The shipped stage, played by a bot from a spot where bots used to be caught: on its own
// deck against the far wall, with free humans to fetch behind it.
#include <functional>

#include "../match/shipped_match_fixture.h"
#include "characters/leader.h"
#include "characters/leader_ai.h"
#include "characters/team.h"
#include "match/stored_level.h"
#include "platform/base/math/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {
namespace {

constexpr int kUnstuckBootScene = 0;
constexpr double kUnstuckFrame = 1.0 / 60;
constexpr int kStuckBot = 2;

class BotUnstuckTest : public ShippedGameTest {
 protected:
  static void PlayFor(double seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds / kUnstuckFrame) && !done(); ++i) Frame(kUnstuckFrame);
  }
};

TEST_F(BotUnstuckTest, ABotOnItsDeckAgainstTheFarWallGetsBackOntoTheFloorAndOnToTheNextFloor) {
  engine::Random::Shared().Seed(3);
  StoreLevel(3);
  ASSERT_EQ(world().LoadSceneNow(kUnstuckBootScene), std::nullopt);
  Frame(kUnstuckFrame);
  ASSERT_EQ(world().LoadSceneNow(GameManager::kGameScene), std::nullopt);
  const engine::Handle<LevelManager> match = LevelManager::Find();
  ASSERT_TRUE(match);
  PlayFor(10, [&] { return match->state == LevelManager::LevelState::Playing; });
  ASSERT_EQ(match->state, LevelManager::LevelState::Playing);

  Team& bot = *match->teams[kStuckBot];
  Leader& leader = *bot.leader;
  Floor& first = *match->floorManager->floors[0];
  Bridge& bridge = *first.GetBridgeWithTeamID(kStuckBot);
  // Beside the deck's rail, just past the far wall: where a bot going back for a free
  // human used to press into the wall's corner for the rest of the match.
  const engine::Vector3 bridgeAt = bridge.transform().position();
  const engine::Vector3 caught{bridgeAt.x - 1.3f, bridgeAt.y, bridgeAt.z + 0.6f};
  leader.GetComponent<engine::Rigidbody>()->SetPosition(caught);
  leader.transform().SetPosition(caught);
  leader.AI->MakeDecision();
  ASSERT_EQ(leader.AI->currentDecision(), LeaderAI::Decision::Collect);

  PlayFor(5, [&] { return leader.transform().position().z < first.transform().position().z + 22; });
  EXPECT_LT(leader.transform().position().z, first.transform().position().z + 22) << "still on its deck";

  // With its bridge open and a crowd the need is met: over the bridge to the next floor.
  bridge.Open();
  bot.StartRoutine(bot.SpawnFollowers(bridge.capacity + 2));
  const Floor* next = match->floorManager->floors[1].Get();
  PlayFor(40, [&] { return leader.floor.Get() == next || match->isGameOver(); });
  EXPECT_EQ(leader.floor.Get(), next);
}

}  // namespace
}  // namespace game
