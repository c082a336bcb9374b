// The bot brain's own re-planning when a plan cannot be carried out, on a running crowd:
// physics, the runner template and the project's layers.
#include "characters/crowd_fixture.h"
#include "characters/leader_ai.h"
#include "characters/player_bump.h"

namespace game {
namespace {

using Phase = Bridge::Phase;

constexpr int kBot = 1;
// Long enough that the timer never re-plans within a case.
constexpr float kNoTimerReplan = 1000;

using Decision = LeaderAI::Decision;
using State = LeaderAI::State;

// A bot alone on the first floor, with a bridge of its own. The timer is set too long to fire, so
// a plan comes either from a direct MakeDecision call or from one of the brain's own rules, and
// the reason in the plan trace tells which rule it was.
class LeaderAIReplanningTest : public CrowdTest {
 protected:
  void SetUp() override {
    CrowdTest::SetUp();
    // Bot teams race from level 3.
    SetLevel(3);
    BuildHub();
    stage_ = &BuildStage({FloorPlan{0, 0, {kBot}}, FloorPlan{1}});
    Ground({0, -0.5f, 0}, {80, 1, 80});
    floor_ = stage_->floors[0].Get();
    bridge_ = floor_->bridges[0].Get();
    bridge_->transform().SetPosition(kBridgeAt);
    team_ = &BuildBot({0, 0, 0});
    brain_ = team_->leader->AI.Get();
    // One step runs before play begins, so the stage and the bot have had a frame by the time the
    // race starts.
    Steps(1);
    Play();
  }

  // A bot team: its leader cloned from the runner template, with a brain that plans only
  // when told to or when its own rules ask for it.
  Team& BuildBot(engine::Vector3 at) {
    engine::World::LifecycleBatch batch(world());
    engine::GameObject& root = world().CreateObject("Team1");
    auto* team = root.AddComponent<Team>();
    team->id = kBot;
    engine::GameObject* head =
        engine::Instantiate(tuning().runnerPrefab, &root.transform(), at, engine::Quaternion::Identity());
    head->AddComponent<Climber>();
    head->AddComponent<LeaderAI>()->decisionInterval = kNoTimerReplan;
    auto* leader = head->GetComponent<Leader>();
    leader->state = Leader::Status::Active;
    team->leader = leader;
    // Teams are looked up by position here: resizing to 1 leaves an empty entry at 0, and the bot
    // lands at index 1, equal to its id.
    Match().teams.resize(kBot);
    Match().teams.emplace_back(team);
    return *team;
  }

  // A free human of the bot's colour on the floor, started.
  Collectible& FreeHuman(engine::Vector3 at) {
    CollectibleManager& manager = *floor_->collectibleManager;
    manager.SpawnCollectible(at, manager.transform(), nullptr);
    Collectible& collectible = *manager.liveCollectibles().back();
    // The colour is set after the step, so that nothing the human does as it starts can replace
    // it. That step runs the brain too, so in a test where a bot is waiting for its colour, the
    // human counts only from the following step.
    Steps(1);
    collectible.teamID = kBot;
    return collectible;
  }
  static engine::GameObject& Wall(engine::Vector3 centre, engine::Vector3 size) {
    engine::GameObject& wall = world().CreateObject("Wall");
    wall.transform().SetPosition(centre);
    wall.AddComponent<engine::BoxCollider>()->SetSize(size);
    return wall;
  }
  // Picks the traced plans by the rule that asked for them. A plan traced without a reason reads
  // as an empty string and matches none of the names used here.
  std::vector<engine::Json> Plans(const std::string& reason) const {
    std::vector<engine::Json> found;
    for (const auto& plan : Traced("plan"))
      if (plan.value("reason", "") == reason) found.push_back(plan);
    return found;
  }
  engine::Vector3 LeaderAt() const { return team_->leader->transform().position(); }

  static constexpr engine::Vector3 kBridgeAt{3, 0, 30};
  FloorManager* stage_ = nullptr;
  Floor* floor_ = nullptr;
  Bridge* bridge_ = nullptr;
  Team* team_ = nullptr;
  LeaderAI* brain_ = nullptr;
};

TEST_F(LeaderAIReplanningTest, AFreeHumanTakenMeanwhileBringsANewPlanOnTheNextFrame) {
  Collectible& first = FreeHuman({-10, 0, 10});
  Collectible& second = FreeHuman({10, 0, 10});
  brain_->MakeDecision();
  ASSERT_EQ(brain_->currentDecision(), Decision::Collect);
  Collectible* chosen = brain_->targetCollectible.Get();
  ASSERT_NE(chosen, nullptr);
  // Which of the two was chosen is random, so the other is worked out from the choice, and before
  // the chosen one is destroyed and its pointer goes stale.
  Collectible* other = chosen == &first ? &second : &first;

  world().DestroyImmediate(chosen->gameObject());
  Steps(1);
  ASSERT_EQ(Plans("target_lost").size(), 1u);
  EXPECT_EQ(brain_->targetCollectible.Get(), other);
  EXPECT_EQ(brain_->state(), State::Collect);
}

TEST_F(LeaderAIReplanningTest, WithoutAFreeHumanOfItsColourItLooksOverTheFloorAndPlansWhenOneAppears) {
  CollectibleManager& manager = *floor_->collectibleManager;
  engine::GameObject& points = world().CreateObject("SpawnPoints", &manager.transform());
  world().CreateObject("Spawn", &points.transform()).transform().SetPosition({8, 0, 12});
  // The holder's children are the spawn points; with one child at (8, 0, 12) the roaming direction
  // is known.
  manager.spawnPositionsHolder = &points.transform();
  brain_->MakeDecision();
  ASSERT_EQ(brain_->currentDecision(), Decision::Collect);
  ASSERT_FALSE(brain_->targetCollectible);
  ASSERT_EQ(brain_->state(), State::Roam);
  // 50 steps are 1 second, enough to be clearly on the way to the point but not necessarily there.
  Steps(50);
  EXPECT_GT(LeaderAt().x, 2) << "it runs towards the spawn point instead of standing or running on blindly";
  EXPECT_GT(LeaderAt().z, 3);
  EXPECT_TRUE(Plans("free_human").empty());

  FreeHuman({-6, 0, 4});
  Steps(1);
  EXPECT_EQ(Plans("free_human").size(), 1u);
  EXPECT_TRUE(brain_->targetCollectible);
  EXPECT_EQ(brain_->state(), State::Collect);
}

TEST_F(LeaderAIReplanningTest, CaughtOnAWallItTurnsAboutThenPassesOverThatFreeHuman) {
  FreeHuman({0, 0, 12});
  Collectible& elsewhere = FreeHuman({-12, 0, -6});
  // Right across the straight line to the first free human.
  Wall({0, 1, 4}, {6, 2, 0.5f});
  team_->leader->transform().SetPosition({0, 0, 1});
  brain_->MakeDecision();
  // The plan for the free human behind the wall: with two to choose from, seed until
  // that one is taken (the draw is the brain's own).
  for (int seed = 1; brain_->targetCollectible.Get() == &elsewhere; ++seed) {
    engine::Random::Shared().Seed(static_cast<uint64_t>(seed));
    brain_->MakeDecision();
  }
  const int stepsFor = static_cast<int>(StageNavigator::kNoProgressSeconds / kStep);
  // Stops 20 steps, 0.4 seconds, short of the limit to show that the bot does not give up early.
  // The 60 steps that follow go 40 past it, far enough to see the turn yet with just one
  // no_progress plan.
  Steps(stepsFor - 20);
  EXPECT_TRUE(Plans("no_progress").empty()) << "pressed against the wall, but not for long yet";
  const engine::Vector3 heading = brain_->direction;
  ASSERT_GT(heading.z, 0.9f);
  Steps(60);
  ASSERT_EQ(Plans("no_progress").size(), 1u);
  EXPECT_EQ(brain_->state(), State::RunOff);
  EXPECT_LT(brain_->direction.z, 0) << "turned about";
  // Both axes are reversed, so the bot runs back the way it came and does not slide along the
  // wall.
  EXPECT_NEAR(brain_->direction.x, -heading.x, 1e-4f);

  // When the run-off ends the brain plans again. The human behind the wall is nearer its straight
  // path but has just proved out of reach, so the choice must fall on the other one, whatever the
  // draw.
  Steps(static_cast<int>(StageNavigator::kTurnAboutSeconds / kStep) + 2);
  EXPECT_EQ(brain_->targetCollectible.Get(), &elsewhere);
  EXPECT_EQ(brain_->state(), State::Collect);
}

// A bump while it runs off enters the state again: the heading turns back.
TEST_F(LeaderAIReplanningTest, EveryBumpTurnsTheBotAboutAndTheHeadingHoldsUntilTheNextPlan) {
  FreeHuman({-8, 0, 10});
  brain_->MakeDecision();
  Steps(1);
  ASSERT_EQ(brain_->state(), State::Collect);
  const engine::Vector3 heading = brain_->direction;
  const engine::Collision bump = BumpFromThePlayer();

  brain_->OnCollisionEnter(bump);
  EXPECT_EQ(brain_->state(), State::RunOff);
  EXPECT_FALSE(brain_->targetCollectible);
  // The steps between the two bumps do two jobs: they show that the heading holds with no new
  // plan, and they put the second bump in a later step, where it counts as a bump of its own. From
  // about (-0.62, 0, 0.78) the heading goes to (0.62, 0, -0.78) and then back.
  Steps(10);
  EXPECT_EQ(brain_->state(), State::RunOff);
  EXPECT_EQ(brain_->Horizontal, LeaderAI::kGoThrottle);
  EXPECT_FLOAT_EQ(brain_->direction.x, -heading.x);
  EXPECT_FLOAT_EQ(brain_->direction.z, -heading.z);

  brain_->OnCollisionEnter(bump);
  EXPECT_FLOAT_EQ(brain_->direction.x, heading.x);
  EXPECT_FLOAT_EQ(brain_->direction.z, heading.z);
}

// Two humans touch through two capsules each: one bump begins as up to four contacts in
// the same step, and it turns the bot about once, not back and forth.
TEST_F(LeaderAIReplanningTest, ContactsBeginningTogetherAreOneBump) {
  FreeHuman({-8, 0, 10});
  brain_->MakeDecision();
  Steps(1);
  const engine::Vector3 heading = brain_->direction;
  const engine::Collision bump = BumpFromThePlayer();
  // No step runs between the calls, so they count as one moment. The number is even on purpose: if
  // each contact turned the bot, four turns would restore the first heading and the direction
  // checks would fail.
  for (int contact = 0; contact < 4; ++contact) brain_->OnCollisionEnter(bump);
  EXPECT_FLOAT_EQ(brain_->direction.x, -heading.x);
  EXPECT_FLOAT_EQ(brain_->direction.z, -heading.z);
  EXPECT_EQ(Traced("bump").size(), 1u);
}

TEST_F(LeaderAIReplanningTest, PlansThatChangeTheAimDoNotHideALeaderThatHasNotMoved) {
  FreeHuman({-2, 0, 12});
  FreeHuman({2, 0, 12});
  // The wall spans x from -4 to 4, across the way to both humans at x = -2 and 2, so changing
  // targets does not free the leader.
  Wall({0, 1, 4}, {8, 2, 0.5f});
  team_->leader->transform().SetPosition({0, 0, 1});
  // Each plan picks one of the two free humans behind the wall, at random.
  brain_->decisionInterval = 1;
  brain_->MakeDecision();
  // With a plan every second, several fall inside the wait. If a new plan restarted the count of
  // time without progress, the limit would not be reached, so the count has to follow the leader's
  // movement and not its target. The extra 1.5 seconds are slack.
  Steps(static_cast<int>((StageNavigator::kNoProgressSeconds + 1.5f) / kStep));
  EXPECT_FALSE(Plans("no_progress").empty());
}

TEST_F(LeaderAIReplanningTest, StandingStillWhileTheRaceIsNotOnIsNoLackOfProgress) {
  FreeHuman({0, 0, 12});
  Match().state = LevelManager::LevelState::Intro;
  brain_->MakeDecision();
  // Twice the limit passes with the match in its intro, so a count that ran on during it would
  // have raised a plan by now.
  Steps(static_cast<int>(2 * StageNavigator::kNoProgressSeconds / kStep));
  EXPECT_TRUE(Plans("no_progress").empty());
}

// Two conditions are told apart: the need drawn for this plan, which pushers and followers
// together may meet, and whether the bridge can be opened by going there. Meeting the first but
// not the second gives Collect with the shortHanded mark; missing the first gives Collect without
// it.
TEST_F(LeaderAIReplanningTest, AtAClosedBridgeItCannotOpenItGoesBackToCollecting) {
  bridge_->capacity = 10;
  struct Case {
    const char* what;
    int pushers;
    int followers;
    engine::Vector3 leaderAt;
    Bridge::Phase phase;
    // The plan whenever the need drawn is met.
    Decision whenNeedMet;
  };
  const engine::Vector3 away{-10, 0, 5};
  const engine::Vector3 atTheBridge = kBridgeAt + engine::Vector3{0, 0, -1};
  const Case cases[] = {
      {"eight of ten pushers, nothing more to bring", 8, 0, away, Phase::Contested, Decision::Collect},
      {"eight of ten pushers, one more on the way", 8, 1, away, Phase::Contested, Decision::Advance},
      {"eight of ten pushers, at the bridge with one that does not get in", 8, 1, atTheBridge, Phase::Contested,
       Decision::Collect},
      {"ten of ten pushers, the opening arrival missed", 10, 0, atTheBridge, Phase::Contested, Decision::Collect},
      {"ten of ten pushers, the opening arrival on its way", 10, 0, atTheBridge, Phase::Opening, Decision::Advance},
      {"a bridge rolling open", 8, 0, away, Phase::RolledOver, Decision::Advance},
      {"an open bridge", 8, 0, away, Phase::Open, Decision::Advance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bridge_->pusherHumans.clear();
    // Bare objects stand in for the pushers and followers, as the plan goes by how many there are.
    // Both lists are cleared for each case, so nothing carries over.
    for (int i = 0; i < c.pushers; ++i)
      bridge_->pusherHumans.emplace_back(world().CreateObject("Pusher").AddComponent<ModelController>());
    team_->followers.clear();
    for (int i = 0; i < c.followers; ++i) {
      auto* follower = world().CreateObject("Follower", &team_->transform()).AddComponent<Follower>();
      // Set by hand because these followers were not spawned by the team; they have to be on the
      // leader's floor to count.
      follower->floor = floor_;
      team_->followers.emplace_back(follower);
    }
    bridge_->phase = c.phase;
    team_->leader->transform().SetPosition(c.leaderAt);
    // The need is drawn afresh at every plan: over the seeds it is met, and missed.
    int plansWithTheNeedMet = 0;
    for (int seed = 1; seed <= 40; ++seed) {
      engine::Random::Shared().Seed(static_cast<uint64_t>(seed));
      brain_->MakeDecision();
      const auto plan = Traced("plan").back();
      // With 8 pushers and 1 follower, a need of 9 or less is met. The need is read back from the
      // plan just traced, so the test follows the brain's own draw and does not repeat its
      // formula.
      const bool needMet = plan["need"].get<float>() <= static_cast<float>(c.pushers + c.followers);
      plansWithTheNeedMet += needMet ? 1 : 0;
      EXPECT_EQ(brain_->currentDecision(), needMet ? c.whenNeedMet : Decision::Collect) << "seed " << seed;
      EXPECT_EQ(plan.value("shortHanded", false), needMet && c.whenNeedMet == Decision::Collect) << "seed " << seed;
    }
    // Guards against an empty proof: if no seed met the need, each round would expect Collect and
    // the case would pass without testing its bridge phase.
    EXPECT_GT(plansWithTheNeedMet, 0);
  }
}

TEST_F(LeaderAIReplanningTest, PushersToOpenCountEveryBlockerAndOneMoreOnceTheOpeningArrivalWasMissed) {
  bridge_->capacity = 6;
  struct Case {
    int pushers;
    Phase phase;
    int expected;
  };
  // While the bridge is closed or contested the answer is the larger of the capacity and one more
  // than the pushers present: with capacity 6, 4 pushers give 6, 6 give 7 and 8 give 9. While
  // opening it is the capacity alone, and once rolled over or open nothing more is needed.
  const Case cases[] = {
      {0, Phase::Closed, 6},    {4, Phase::Contested, 6},  {6, Phase::Contested, 7}, {8, Phase::Contested, 9},
      {6, Phase::Opening, 6},   {6, Phase::RolledOver, 0}, {6, Phase::Open, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pushers << " pushers, phase " << static_cast<int>(c.phase));
    // The added entries are empty handles, which is enough because the answer depends on the size
    // of the list.
    bridge_->pusherHumans.resize(static_cast<size_t>(c.pushers));
    bridge_->phase = c.phase;
    EXPECT_EQ(bridge_->pushersToOpen(), c.expected);
  }
}

TEST_F(LeaderAIReplanningTest, InAFloorsEntranceItWalksStraightOnBeforeTurning) {
  // The first floor begins at z = 0, so with a depth of 8 the leader at z = 3 is still in the
  // entrance and at z = 9 is past it. The free human lies far to the left, which makes an early
  // turn plain to see.
  floor_->entranceDepth = 8;
  FreeHuman({-12, 0, 12});
  team_->leader->transform().SetPosition({2, 0, 3});
  brain_->MakeDecision();
  Steps(1);
  EXPECT_NEAR(brain_->direction.x, 0, 1e-4f);
  EXPECT_GT(brain_->direction.z, 0.99f);

  team_->leader->transform().SetPosition({2, 0, 9});
  Steps(1);
  EXPECT_LT(brain_->direction.x, -0.5f) << "past the entrance it heads for the free human";
}

TEST_F(LeaderAIReplanningTest, OnItsOwnDeckItLeavesTheLaneStraightBeforeTurning) {
  FreeHuman({-12, 0, 12});
  // This puts the leader at (3.5, 0, 31), half a unit off the bridge's centre line and one unit
  // beyond its origin.
  team_->leader->transform().SetPosition(kBridgeAt + engine::Vector3{0.5f, 0, 1});
  brain_->MakeDecision();
  Steps(1);
  // Computed after the step, from where the leader then stands; the brain aimed from a slightly
  // earlier position, hence the 0.05 allowance.
  const engine::Vector3 out = (bridge_->approachPoint() - LeaderAt()).normalized();
  EXPECT_LT(engine::Vector3::Distance(brain_->direction, out), 0.05f);
}

struct PlanCase {
  const char* name;
  bool freeHuman;
  bool spawnPoint;
  // Followers on the floor: enough of them meet any need.
  int followers;
  bool onTheFinalFloor;
  State expected;
  // Which way the leader then runs along x: -1 to the free human, +1 to the spawn point,
  // 0 when it stands.
  int sideways;
};

// Each row sets up what the floor offers and how strong the crowd is, makes one plan, and checks
// the state entered, then the throttle and heading one step later.
class LeaderAIPlanTest : public LeaderAIReplanningTest, public ::testing::WithParamInterface<PlanCase> {};

// What each plan enters, and what entering it sets going.
TEST_P(LeaderAIPlanTest, APlanEntersItsStateAndTheStateSendsTheLeaderOn) {
  const PlanCase& c = GetParam();
  if (c.freeHuman) FreeHuman({-8, 0, 10});
  if (c.spawnPoint) {
    CollectibleManager& manager = *floor_->collectibleManager;
    engine::GameObject& points = world().CreateObject("SpawnPoints", &manager.transform());
    world().CreateObject("Spawn", &points.transform()).transform().SetPosition({8, 0, 10});
    manager.spawnPositionsHolder = &points.transform();
  }
  for (int i = 0; i < c.followers; ++i) {
    auto* follower = world().CreateObject("Follower", &team_->transform()).AddComponent<Follower>();
    follower->floor = floor_;
    team_->followers.emplace_back(follower);
  }
  // Moves the leader by its floor reference alone; its position stays on the first floor. Even 40
  // followers and a free human then give Idle, as no bridge leads on from the final floor.
  if (c.onTheFinalFloor) team_->leader->floor = stage_->floors[1];
  brain_->MakeDecision();
  ASSERT_EQ(brain_->state(), c.expected);
  // Each plan sets only its own target; the other keeps what an earlier plan left.
  if (c.expected == State::Advance) {
    EXPECT_EQ(brain_->targetBridge.Get(), bridge_);
  }
  if (c.expected == State::Collect || c.expected == State::Roam) {
    EXPECT_EQ(static_cast<bool>(brain_->targetCollectible), c.expected == State::Collect);
  }
  Steps(1);
  // Sideways 0 has two meanings: for Roam and Idle the leader stands, so the throttle is 0, but
  // for Advance it runs, mostly forward to a bridge at (3, 0, 30), and its x direction is left
  // unchecked.
  EXPECT_EQ(brain_->Horizontal, c.sideways == 0 && c.expected != State::Advance ? 0.0f : LeaderAI::kGoThrottle);
  if (c.sideways != 0) {
    EXPECT_EQ(brain_->direction.x > 0 ? 1 : -1, c.sideways);
  }
}

// The first and fourth rows differ only in followers, 0 against 40, so the crowd alone turns
// Collect into Advance; the fifth adds just the final floor to the fourth.
INSTANTIATE_TEST_SUITE_P(
    Plans, LeaderAIPlanTest,
    ::testing::Values(PlanCase{"AFreeHumanToCollect", true, true, 0, false, State::Collect, -1},
                      PlanCase{"NoneOfItsColourRoamsToASpawnPoint", false, true, 0, false, State::Roam, 1},
                      PlanCase{"NoSpawnPointEitherStands", false, false, 0, false, State::Roam, 0},
                      PlanCase{"TheNeedMetAdvances", true, true, 40, false, State::Advance, 0},
                      PlanCase{"OnTheFinalFloorStands", true, true, 40, true, State::Idle, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
