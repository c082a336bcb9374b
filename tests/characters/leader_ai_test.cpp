#include "characters/leader_ai.h"

#include <cmath>

#include "../match/match_fixture.h"
#include "characters/follower.h"
#include "characters/leader.h"
#include "characters/model_controller.h"
#include "characters/player_bump.h"
#include "characters/team.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_manager.h"
#include "match/stored_level.h"
#include "platform/base/math/random.h"
#include "platform/physics/collider.h"
#include "platform/scene/transform.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/tower.h"

namespace game {
namespace {

constexpr double kAiFrame = 1.0 / 60;
constexpr int kBotTeam = 1;
constexpr int kCapacity = 10;
const engine::Vector3 kBridgeAt{3, 0, 20};

using Decision = LeaderAI::Decision;

TEST(LeaderAIDecision, CollectsWhileTheNeedIsNotMetAndAdvancesOnceItIs) {
  struct Case {
    int gathered;
    int atBridge;
    float draw;
    Decision expected;
  };
  // Capacity 10: the need lies in [7, 12].
  const Case cases[] = {
      {3, 2, -3, Decision::Collect},  {3, 2, 2, Decision::Collect},   // 5 is short of any need
      {8, 4, -3, Decision::Advance},  {8, 4, 2, Decision::Advance},   // 12 meets every need
      {9, 0, -3, Decision::Advance},  {9, 0, 2, Decision::Collect},   // 9: the draw decides
      {6, 3, 0, Decision::Collect},   {5, 4, -1, Decision::Advance},  // equal to the need is enough
      {0, 0, -1e9f, Decision::Collect},                                // a floor without a bridge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gathered << " + " << c.atBridge << ", draw " << c.draw);
    const int capacity = c.draw < -1e6f ? LeaderAI::kNoBridgeCapacity : kCapacity;
    EXPECT_EQ(LeaderAI::Decide(c.gathered, c.atBridge, capacity, c.draw), c.expected);
  }
}

// A two-floor stage with this team's bridge on the first floor, and the bot's team with
// its leader and brain standing on that floor.
class LeaderAITest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // Level 3 takes every team: a bot team would sit out levels 1 and 2.
    StoreLevel(3);
    // Bridges read the tuning asset's colours when they start.
    Settings::s = &tuning_;
    BuildMatch();
    engine::World::LifecycleBatch batch(world());
    engine::GameObject& stageObject = world().CreateObject("Stage");
    stage_ = stageObject.AddComponent<FloorManager>();
    first_ = world().CreateObject("Floor0", &stageObject.transform()).AddComponent<Floor>();
    final_ = world().CreateObject("Floor1", &stageObject.transform()).AddComponent<Floor>();
    final_->id = 1;
    stage_->floors = {first_, final_};
    Match().floorManager = stage_;

    engine::GameObject& bridgeObject = world().CreateObject("Bridge", &first_->transform());
    bridgeObject.transform().SetPosition(kBridgeAt);
    bridge_ = bridgeObject.AddComponent<Bridge>();
    bridge_->teamID = kBotTeam;
    engine::GameObject& landing = world().CreateObject("Landing", &bridgeObject.transform());
    landing.transform().SetPosition(kBridgeAt + engine::Vector3{0, 4, 20});
    bridge_->nextFloorDropArea = &landing.transform();
    first_->bridges = {bridge_};

    engine::GameObject& teamObject = world().CreateObject("Team1");
    team_ = teamObject.AddComponent<Team>();
    team_->id = kBotTeam;
    engine::GameObject& leaderObject = world().CreateObject("Leader", &teamObject.transform());
    leader_ = leaderObject.AddComponent<Leader>();
    leader_->state = Leader::Status::Active;
    brain_ = leaderObject.AddComponent<LeaderAI>();
    brain_->decisionInterval = 4;
    team_->leader = leader_;
  }
  // Separate from SetUp because the capacity has to be written after the bridge has set its own.
  // The test without a floor leaves this call out.
  void FinishSetUp() {
    // The bridge takes the level's capacity when it is made; this stage wants its own.
    bridge_->capacity = kCapacity;
    leader_->floor = first_;
  }

  void GiveFollowers(int count) {
    for (int i = 0; i < count; ++i) {
      auto* follower = world().CreateObject("Follower", &team_->transform()).AddComponent<Follower>();
      follower->floor = first_;
      team_->followers.emplace_back(follower);
    }
  }
  void PutAtBridge(int count) {
    for (int i = 0; i < count; ++i)
      bridge_->pusherHumans.emplace_back(world().CreateObject("Pusher").AddComponent<ModelController>());
  }
  // The decisions of one plan for each seed.
  std::map<Decision, int> PlansOverSeeds(int seeds) {
    std::map<Decision, int> counts;
    for (int seed = 1; seed <= seeds; ++seed) {
      engine::Random::Shared().Seed(static_cast<uint64_t>(seed));
      brain_->MakeDecision();
      ++counts[brain_->currentDecision()];
    }
    return counts;
  }
  size_t Plans() const { return Traced("plan").size(); }

  GameSettings tuning_;
  FloorManager* stage_ = nullptr;
  Floor* first_ = nullptr;
  Floor* final_ = nullptr;
  Bridge* bridge_ = nullptr;
  Team* team_ = nullptr;
  Leader* leader_ = nullptr;
  LeaderAI* brain_ = nullptr;
};

TEST_F(LeaderAITest, PlansFromTheFollowersOnTheFloorAndThoseAtTheBridge) {
  FinishSetUp();
  constexpr int kSeeds = 60;
  GiveFollowers(3);
  PutAtBridge(2);
  // 3 + 2 = 5 lies below the lowest need of 7.
  EXPECT_EQ(PlansOverSeeds(kSeeds)[Decision::Collect], kSeeds);

  GiveFollowers(5);
  PutAtBridge(2);
  // Now 8 + 4 = 12, the highest need, and equality is enough to meet it.
  EXPECT_EQ(PlansOverSeeds(kSeeds)[Decision::Advance], kSeeds);

  // 9 in all: the need is drawn from [7, 12], above 9 three times in five.
  team_->followers.resize(7);
  bridge_->pusherHumans.resize(2);
  const auto mixed = PlansOverSeeds(kSeeds);
  // At three in five, about 36 of 60 plans should collect and 24 advance; the bounds of 20 and 10
  // leave room for chance.
  EXPECT_GT(mixed.at(Decision::Collect), kSeeds / 3);
  EXPECT_GT(mixed.at(Decision::Advance), kSeeds / 6);
  const auto plan = Traced("plan").back();
  EXPECT_EQ(plan["team"], kBotTeam);
  EXPECT_EQ(plan["gathered"], 7);
  EXPECT_EQ(plan["atBridge"], 2);
  EXPECT_GE(plan["need"].get<float>(), 7.0f);
  EXPECT_LE(plan["need"].get<float>(), 12.0f);
}

TEST_F(LeaderAITest, TheFirstPlanComesOnTheFrameAfterActivationAndThenEveryInterval) {
  FinishSetUp();
  EXPECT_EQ(Plans(), 0u);
  Frame(kAiFrame);
  ASSERT_EQ(Plans(), 1u);
  // An interval of 4 s is 240 frames. With the frame above this reaches 239, just before the
  // second plan is due; the next 3 frames pass it.
  Frames(static_cast<int>(brain_->decisionInterval / kAiFrame) - 2, kAiFrame);
  EXPECT_EQ(Plans(), 1u);
  Frames(3, kAiFrame);
  EXPECT_EQ(Plans(), 2u);
}

TEST_F(LeaderAITest, WithoutAFloorThereIsNothingToPlan) {
  leader_->floor = nullptr;
  Frames(3, kAiFrame);
  EXPECT_EQ(Plans(), 0u);
  EXPECT_EQ(brain_->currentDecision(), Decision::Idle);
}

TEST_F(LeaderAITest, OnTheFinalFloorTheBrainStopsItsLeader) {
  FinishSetUp();
  GiveFollowers(20);
  Frame(kAiFrame);
  ASSERT_EQ(brain_->currentDecision(), Decision::Advance);
  EXPECT_EQ(brain_->Horizontal, LeaderAI::kGoThrottle);
  leader_->floor = final_;
  brain_->MakeDecision();
  Frame(kAiFrame);
  EXPECT_EQ(brain_->currentDecision(), Decision::Idle);
  EXPECT_EQ(brain_->Horizontal, 0.0f);
}

TEST_F(LeaderAITest, AdvancingLinesUpInFrontOfTheBridgeThenHeadsForItThenForItsLanding) {
  FinishSetUp();
  GiveFollowers(20);
  const engine::Vector3 landing = bridge_->nextFloorDropArea->position();
  const engine::Vector3 approach = bridge_->approachPoint();
  // Beside its tower (on the left, as on the stage) the leader keeps this far further from
  // it, so its crowd passes clear of the tower's area.
  const engine::Vector3 aside{LeaderAI::kClearOfTowerShift, 0, 0};
  struct Case {
    const char* where;
    bool besideItsTower;
    engine::Vector3 at;
    engine::Vector3 aim;
  };
  // From the side the straight line would run along the push object, which can stand out
  // of the deck; from nearer the back of the floor the leader first goes straight back to
  // the line the approach point lies on; on the bridge's line it walks straight on.
  const Case cases[] = {
      {"off to the side", false, {0, 0, 5}, approach},
      {"beside the deck's mouth", false, {kBridgeAt.x - 2, 0, kBridgeAt.z - 0.5f}, {kBridgeAt.x - 2, 0, approach.z}},
      {"on the bridge's line", false, {kBridgeAt.x + 0.5f, 0, 10}, kBridgeAt},
      {"level with the bridge", false, {kBridgeAt.x, 0, kBridgeAt.z}, landing},
      {"off to the side", true, {0, 0, 5}, approach + aside},
      {"on the bridge's own line", true, {kBridgeAt.x, 0, 10}, approach + aside},
      {"on the line aside", true, kBridgeAt + aside + engine::Vector3{0.5f, 0, -10}, kBridgeAt + aside},
      {"level with the bridge", true, {kBridgeAt.x, 0, kBridgeAt.z}, landing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.where << (c.besideItsTower ? ", beside its tower" : ""));
    if (c.besideItsTower && first_->towers.empty()) {
      engine::GameObject& towerObject = world().CreateObject("Tower", &first_->transform());
      towerObject.transform().SetPosition(kBridgeAt + engine::Vector3{-3.75f, 0, -1});
      Tower* tower = towerObject.AddComponent<Tower>();
      tower->teamID = kBotTeam;
      first_->towers = {tower};
    }
    leader_->transform().SetPosition(c.at);
    brain_->MakeDecision();
    Frame(kAiFrame);
    ASSERT_EQ(brain_->currentDecision(), Decision::Advance);
    EXPECT_LT(engine::Vector3::Distance(brain_->direction, (c.aim - c.at).normalized()), 1e-4f);
  }
}

TEST_F(LeaderAITest, BumpingThePlayerTurnsTheBotAboutAndBringsTheNextPlanForward) {
  FinishSetUp();
  GiveFollowers(20);
  Frame(kAiFrame);
  ASSERT_EQ(Plans(), 1u);
  brain_->direction = {0.6f, 0.2f, 0.8f};
  brain_->OnCollisionEnter(BumpFromThePlayer());

  EXPECT_EQ(brain_->currentDecision(), Decision::Collect);
  EXPECT_FALSE(brain_->targetCollectible);
  EXPECT_FLOAT_EQ(brain_->direction.x, -0.6f);
  EXPECT_FLOAT_EQ(brain_->direction.y, 0.2f);
  EXPECT_FLOAT_EQ(brain_->direction.z, -0.8f);
  EXPECT_EQ(Traced("bump").size(), 1u);

  // Interval 4 s: the reversed heading holds for 2.5 s, then the brain plans again.
  Frames(static_cast<int>(2.4 / kAiFrame), kAiFrame);
  EXPECT_EQ(Plans(), 1u);
  EXPECT_FLOAT_EQ(brain_->direction.x, -0.6f);
  Frames(static_cast<int>(0.2 / kAiFrame), kAiFrame);
  EXPECT_EQ(Plans(), 2u);
}

TEST_F(LeaderAITest, OtherObjectsThanThePlayerDoNotTurnTheBot) {
  FinishSetUp();
  GiveFollowers(20);
  Frame(kAiFrame);
  const engine::Vector3 heading = brain_->direction;
  engine::Collision bump;
  bump.gameObject = &world().CreateObject("Wall");
  brain_->OnCollisionEnter(bump);
  EXPECT_EQ(brain_->currentDecision(), Decision::Advance);
  EXPECT_EQ(brain_->direction, heading);
}

TEST_F(LeaderAITest, NewFollowersBringAPlanOneTimeInThreeFromLevelSixOnly) {
  FinishSetUp();
  constexpr int kJoins = 300;
  struct Case {
    int level;
    size_t fewest;
    size_t most;
  };
  // One in three of 300 joins is about 100 plans. The draws are not seeded here, so a range of 60
  // to 150 is accepted; levels below six allow none.
  const Case cases[] = {{1, 0, 0}, {5, 0, 0}, {6, kJoins / 5, kJoins / 2}, {9, kJoins / 5, kJoins / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Match().currentLevel = c.level;
    // Plans counts the whole trace, so each case starts from an empty one. No frames run in
    // between, which keeps the timer from adding plans.
    ClearTrace();
    for (int i = 0; i < kJoins; ++i) brain_->OnFollowerJoined();
    EXPECT_GE(Plans(), c.fewest);
    EXPECT_LE(Plans(), c.most);
  }
}

}  // namespace
}  // namespace game
