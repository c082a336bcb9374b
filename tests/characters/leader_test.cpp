// The leader: its top speed, the zero-input rule, changing floor, the player's bump rule
// and the end-of-match move.
#include "characters/crowd_fixture.h"

namespace game {
namespace {

// Most tests here begin with Race(), which builds the match and sets stage_. ChangeFloor and
// OnCollisionEnter are called directly, so no test has to steer a leader over a bridge or into a
// rival.
class LeaderTest : public CrowdTest {
 protected:
  void SetUp() override {
    CrowdTest::SetUp();
    Ground({0, -0.5f, 20}, {60, 1, 80});
  }
  // Level 3 so every team races; floors 0 and 1 with bridges, 2 final.
  Team& Race(int teams = 1) {
    SetLevel(3);
    BuildHub();
    stage_ = &BuildStage({FloorPlan{0, 0, {0, 1}}, FloorPlan{1, 0, {0, 1}}, FloorPlan{2}});
    Team* player = nullptr;
    for (int id = 0; id < teams; ++id) {
      // Teams stand 4 apart from x = -4, so ids 0, 1 and 2 start at x = -4, 0 and 4. Only id 0
      // passes true as the last argument, and it is the team Race() returns.
      Team& team = BuildTeam(id, {-4.0f + 4 * id, 0, 0}, id == 0);
      if (id == 0) player = &team;
    }
    Frame(kStep);
    Play();
    return *player;
  }
  // Needs Race() first, since stage_ is null until then. The index must be 0, 1 or 2, the three
  // floors built there.
  Floor& FloorAt(int index) { return *stage_->floors[index]; }
  FloorManager* stage_ = nullptr;
};

struct SpeedCase {
  int followers;
  float topSpeed;
};
class LeaderTopSpeedTest : public LeaderTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(LeaderTopSpeedTest, EachFollowerTakesAQuarterDownToAThirdAndABit) {
  // TopSpeedFor takes the count as an argument, so the cases need no spawned followers.
  Leader& leader = *Race().leader;
  EXPECT_FLOAT_EQ(leader.initialMaximumMovementSpeed, 8) << "the runner's designed top speed";
  EXPECT_FLOAT_EQ(leader.TopSpeedFor(GetParam().followers), GetParam().topSpeed);
}

// Each follower costs 0.25: 12 of them take 3 from 8 and leave 5. At 30 the sum would be 8 - 7.5 =
// 0.5, below the lower bound of 0.35 * 8 = 2.8, so 30 and 200 give the same speed.
INSTANTIATE_TEST_SUITE_P(Followers, LeaderTopSpeedTest,
                         ::testing::Values(SpeedCase{0, 8}, SpeedCase{12, 5}, SpeedCase{30, 2.8f},
                                           SpeedCase{200, 2.8f}));

TEST_F(LeaderTest, TheSlightestPushRunsAtFullSpeedAndLettingGoStopsWithoutTurning) {
  Team& team = Race();
  Leader& leader = *team.leader;
  Stick(0.05f, 0);
  Steps(60);
  EXPECT_FLOAT_EQ(leader.currentMoveSpeed, 8) << "the stick steers, it does not throttle";
  EXPECT_GT(leader.transform().forward().x, 0.99f) << "turned to world right";
  // The player's team starts at x = -4, so this asks for more than 5 units of travel to the right.
  EXPECT_GT(leader.transform().position().x, -4 + 5.0f);
  LetGo();
  // Taken after the stick is released but before any step runs, so a turn made while stopping
  // would show in the last check.
  const engine::Vector3 facing = leader.transform().forward();
  Steps(5);
  // Braking is linear: each step takes stopAcceleration * kStep. Five steps must leave some speed
  // for this to hold, while the 30 steps after them are enough to reach exactly 0, where the speed
  // stays.
  EXPECT_NEAR(leader.currentMoveSpeed, 8 - leader.stopAcceleration * 5 * kStep, 1e-3f);
  Steps(30);
  EXPECT_FLOAT_EQ(leader.currentMoveSpeed, 0);
  EXPECT_NEAR(engine::Vector3::Distance(leader.transform().forward(), facing), 0, 1e-4f);
}

TEST_F(LeaderTest, ALeaderSlowsAsItsCrowdGrows) {
  Team& team = Race();
  Leader& leader = *team.leader;
  Stick(0, 1);
  Steps(40);
  // The leader must be at 8 before the crowd appears; otherwise the 5 below could be reached by
  // speeding up instead of slowing down.
  ASSERT_FLOAT_EQ(leader.currentMoveSpeed, 8);
  for (int i = 0; i < 12; ++i) team.SpawnFollower();
  Steps(40);
  EXPECT_FLOAT_EQ(leader.maximumMovementSpeed, 5);
  EXPECT_FLOAT_EQ(leader.currentMoveSpeed, 5) << "it slows down to the new top speed";
}

TEST_F(LeaderTest, ALeaderDoesNotMoveBeforeTheRaceStarts) {
  // Builds its own match instead of using Race(), because Race() calls Play(). Nothing here does,
  // so the state is still Intro after 60 steps with the stick held. stage_ stays null, so
  // FloorAt() can't be used.
  SetLevel(1);
  BuildMatch();  // with the countdown
  BuildStage({FloorPlan{0}, FloorPlan{1}});
  Team& team = BuildTeam(0, {0, 0, 0}, true);
  Stick(0, 1);
  Steps(60);
  EXPECT_EQ(Match().state, LevelManager::LevelState::Intro);
  EXPECT_FLOAT_EQ(team.leader->currentMoveSpeed, 0);
}

TEST_F(LeaderTest, ANewFloorOpensThatTeamsBridgeAndCollectiblesAndCostsTheCrowd) {
  Team& team = Race();
  for (int i = 0; i < 3; ++i) team.SpawnFollower();
  Leader& leader = *team.leader;
  Floor& next = FloorAt(1);
  leader.ChangeFloor(next);
  EXPECT_EQ(leader.floor.Get(), &next);
  EXPECT_TRUE(next.GetBridgeWithTeamID(0)->shouldPop);
  // The floor has a bridge for team 1 as well, and it must stay shut until that team arrives.
  EXPECT_FALSE(next.GetBridgeWithTeamID(1)->shouldPop);
  EXPECT_EQ(next.collectibleManager->initializedTeams, std::vector<int>{0});
  EXPECT_EQ(team.noOfFollowers(), 0) << "the followers it brought are lost";
  const auto changed = Traced("floor_changed");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]["followersLost"], 3);
  // Floor 1 is not the last of the three, so arriving there must not end the match.
  EXPECT_FALSE(Match().isGameOver());
  leader.ChangeFloor(next);
  EXPECT_EQ(Traced("floor_changed").size(), 1u) << "the floor it is on changes nothing";
}

TEST_F(LeaderTest, TheFirstArrivalOnTheFinalFloorDecidesTheMatchOnce) {
  Team& player = Race(2);
  Team& rival = *Match().teams[1];
  Floor& final = FloorAt(2);
  rival.leader->ChangeFloor(final);
  EXPECT_TRUE(Match().isGameOver());
  EXPECT_EQ(Match().wonTeamID, 1);
  EXPECT_EQ(Traced("match_outcome").size(), 1u);
  // The outcome is told from the player's side, so a rival's win reads as "lost".
  EXPECT_EQ(Traced("match_outcome")[0]["outcome"], "lost");
  EXPECT_FALSE(final.collectibleManager->isInitialized()) << "the final floor opens no collectibles";
  // Set back to Active so that the late arrival comes from a racing leader, and the unchanged
  // outcome can't be owed to the leader's state.
  player.leader->state = Leader::Status::Active;
  player.leader->ChangeFloor(final);
  EXPECT_EQ(Traced("match_outcome").size(), 1u) << "a later arrival raises nothing";
  EXPECT_EQ(Match().wonTeamID, 1);
}

TEST_F(LeaderTest, ThePlayersWinGoesThroughTheWonEvent) {
  Team& player = Race();
  player.leader->ChangeFloor(FloorAt(2));
  // No frame runs after ChangeFloor, so the outcome and the state change must both happen within
  // that call.
  ASSERT_EQ(Traced("match_outcome").size(), 1u);
  EXPECT_EQ(Traced("match_outcome")[0]["outcome"], "won");
  EXPECT_EQ(player.leader->state, Leader::Status::Inactive) << "the end-of-match move takes over";
}

TEST_F(LeaderTest, ThePlayersHumansStopARivalDeadButRivalsDoNotStopEachOther) {
  Race(3);
  Team& player = *Match().teams[0];
  Leader& rival = *Match().teams[1]->leader;
  Leader& other = *Match().teams[2]->leader;
  // Speeds are set by hand and no step runs in this test, so a change can only come from the
  // OnCollisionEnter calls.
  rival.currentMoveSpeed = 6;
  other.currentMoveSpeed = 6;
  engine::Collision bump;
  // The collision names the human that was bumped; the object whose OnCollisionEnter is called is
  // the one that bumped it.
  bump.gameObject = &rival.gameObject();
  player.leader->OnCollisionEnter(bump);
  EXPECT_FLOAT_EQ(rival.currentMoveSpeed, 0);
  rival.currentMoveSpeed = 6;
  player.SpawnFollower();
  // Followers carry a Leader component too, which is how the rule reaches them.
  player.followers[0]->GetComponent<Leader>()->OnCollisionEnter(bump);
  EXPECT_FLOAT_EQ(rival.currentMoveSpeed, 0) << "a follower of the player applies the rule too";
  engine::Collision rivalsBump;
  rivalsBump.gameObject = &other.gameObject();
  rival.OnCollisionEnter(rivalsBump);
  EXPECT_FLOAT_EQ(other.currentMoveSpeed, 6);
  engine::Collision followerBump;
  followerBump.gameObject = &player.followers[0]->gameObject();
  player.followers[0]->GetComponent<Leader>()->currentMoveSpeed = 3;
  player.leader->OnCollisionEnter(followerBump);
  EXPECT_FLOAT_EQ(player.followers[0]->GetComponent<Leader>()->currentMoveSpeed, 3)
      << "a follower is not on the leaders' layer";
}

TEST_F(LeaderTest, TheWinnerWalksOntoTheTopOfThePodiumAndFacesBack) {
  Team& player = Race(2);
  Floor& final = FloorAt(2);
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& point = world().CreateObject("Podium" + std::to_string(i), &final.transform());
    // Podium places stand 2 apart and 10 beyond the floor's origin. Index 0 is the winner's, and
    // the rival with id 1 goes to index 1.
    point.transform().SetPosition(final.transform().position() + engine::Vector3{2.0f * i, 0, 10});
    final.podiumPositions.emplace_back(&point.transform());
  }
  player.leader->ChangeFloor(final);
  Steps(100);
  const engine::Vector3 top = final.podiumPositions[0]->position();
  EXPECT_NEAR(player.leader->transform().position().x, top.x, 0.05f);
  EXPECT_NEAR(player.leader->transform().position().z, top.z, 0.05f);
  // The places lie towards +z, so a forward z near -1 means the winner has turned to face the way
  // it came.
  EXPECT_LT(player.leader->transform().forward().z, -0.99f);
  const Leader& rival = *Match().teams[1]->leader;
  EXPECT_NEAR(rival.transform().position().z, final.podiumPositions[1]->position().z, 0.05f)
      << "after the player's win each rival takes the place of its id";
}

}  // namespace
}  // namespace game
