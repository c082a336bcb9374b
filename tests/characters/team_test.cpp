// A team's followers: spawning behind the leader, counting and waking them on the leader's
// floor, dropping them, and which teams a level keeps.
#include "characters/crowd_fixture.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/services/debug_actions.h"

namespace game {
namespace {

// Shares one setup between the tests below: a hub, a two-floor stage and the team with id 0, whose
// leader starts on the lower floor.
class TeamTest : public CrowdTest {
 protected:
  // Runs one frame before handing the team over, so a test starts with a world that has already
  // ticked once. Call it at most once per test and before any use of stage_.
  Team& PlayerOnFirstFloor() {
    BuildHub();
    stage_ = &BuildStage({FloorPlan{0}, FloorPlan{1}});
    Team& team = BuildTeam(0, {0, 0, 2});
    Frame(kStep);
    return team;
  }
  // Not owned, and null until PlayerOnFirstFloor has run.
  FloorManager* stage_ = nullptr;
};

TEST_F(TeamTest, ACollectedFiveComesOneFollowerEveryThreeFrames) {
  Team& team = PlayerOnFirstFloor();
  Leader& leader = *team.leader;
  // The routine's first step runs inside StartRoutine, so the count is already 1 before any frame
  // passes.
  leader.modelController->StartRoutine(team.SpawnFollowers(5));
  ASSERT_EQ(team.noOfFollowers(), 1) << "the first follower comes at once";
  const engine::Vector3 behind = leader.transform().position() - leader.transform().forward();
  // The expected spot is one forward vector behind the leader. A follower may miss it by the side
  // scatter, and the extra 1e-4 only absorbs float rounding.
  EXPECT_NEAR(engine::Vector3::Distance(team.followers[0]->transform().position(), behind), 0,
              Team::kSpawnSideScatter + 1e-4f);
  // counts[i] is the crowd after i + 1 frames. With one follower already out and one more every
  // three frames, counts[1] (two frames) is still 1, counts[7] (eight frames) is about 3, and the
  // fifth comes near frame 12, so 16 frames leave some slack.
  std::vector<int> counts;
  for (int frame = 0; frame < 16; ++frame) {
    Frame(1.0 / 60);
    counts.push_back(team.noOfFollowers());
  }
  EXPECT_EQ(counts.back(), 5);
  EXPECT_EQ(counts[1], 1) << "not all of a multiplier in one frame";
  EXPECT_LT(counts[7], 5);
  const Follower& first = *team.followers[0];
  EXPECT_EQ(first.phase(), Follower::Phase::Following);
  // A follower's object carries a Leader component too, and that one has to stay inactive while
  // the human follows somebody else.
  EXPECT_EQ(first.GetComponent<Leader>()->state, Leader::Status::Inactive);
  EXPECT_NEAR(first.transform().localScale().x, 1, 1e-4f) << "popped in to full size";
  EXPECT_EQ(Traced("follower_spawned").size(), 5u);
  EXPECT_EQ(haptics().size(), 5u) << "the player's team feels every one";
}

// The debug actions fill a crowd to the limit from wherever it stands, and never past it.
TEST_F(TeamTest, TheFillCrowdActionsBringACrowdToItsLimit) {
  Team& team = PlayerOnFirstFloor();
  tuning().crowdLimit = 12;
  for (int i = 0; i < 3; ++i) team.SpawnFollower();
  // The number after the colon picks the team by id. No team 1 exists here, so team 0 must keep
  // its three followers.
  engine::DebugActions::Run("fill_crowd:1");
  EXPECT_EQ(team.noOfFollowers(), 3) << "another team's fill";
  engine::DebugActions::Run("fill_crowd:0");
  EXPECT_EQ(team.noOfFollowers(), 12);
  // Raising the limit after a fill shows that it is read on each run: the same crowd goes from 3
  // to 12 and then to 15.
  tuning().crowdLimit = 15;
  engine::DebugActions::Run(Team::kFillCrowdsAction);
  EXPECT_EQ(team.noOfFollowers(), 15);
  engine::DebugActions::Run(Team::kFillCrowdsAction);
  EXPECT_EQ(team.noOfFollowers(), 15) << "never past the limit";
}

TEST_F(TeamTest, CountsAndWakesOnlyFollowersOnTheLeadersFloor) {
  Team& team = PlayerOnFirstFloor();
  for (int i = 0; i < 3; ++i) team.SpawnFollower();
  // Of three followers one goes upstairs and one loses its floor, so only followers[0] is left to
  // count: 3 - 1 - 1 = 1.
  Follower& away = *team.followers[1];
  Follower& lost = *team.followers[2];
  away.MoveToFloor(*stage_->floors[1]);
  // An empty floor handle must count as no floor at all, not as the leader's floor.
  lost.floor.Reset();
  EXPECT_EQ(team.GetFollowerCountInCurrentFloor(), 1);
  ASSERT_EQ(away.phase(), Follower::Phase::Stranded) << "its leader is not up there";
  team.ActivateFollowersOnTheSameFloor();
  EXPECT_EQ(away.phase(), Follower::Phase::Stranded);
  // The leader's floor is set directly, without moving the leader. The count is 1 again
  // afterwards, but it is now the follower upstairs that matches, while followers[0] was left
  // below.
  team.leader->floor = stage_->floors[1];
  team.ActivateFollowersOnTheSameFloor();
  EXPECT_EQ(away.phase(), Follower::Phase::Following);
  EXPECT_EQ(team.GetFollowerCountInCurrentFloor(), 1);
  const std::vector<engine::Json> woken = Traced("followers_woken");
  // Each of the two activation calls leaves one trace, so woken[1] belongs to the second. The
  // fallback of 0 makes a trace without a count fail the check.
  ASSERT_EQ(woken.size(), 2u);
  EXPECT_EQ(woken[1].value("count", 0), 1) << "only the one on the leader's floor";
}

// The folders below the teams (a bridge's gate, the free humans) read a team through the
// match state by its place: its id, its leader's object and its crowd's.
TEST_F(TeamTest, TheMatchStateShowsEachTeamByItsPlaceAndNoneWhereThereIsNone) {
  Team& team = PlayerOnFirstFloor();
  team.SpawnFollower();
  const RaceTeam* seen = Match().teamAt(0);
  ASSERT_EQ(seen, &team);
  EXPECT_EQ(seen->id, 0);
  EXPECT_EQ(seen->leaderObject(), &team.leader->gameObject());
  ASSERT_EQ(seen->crowdSize(), 1);
  EXPECT_EQ(seen->crowdObject(0), &team.followers[0]->gameObject());
  // One team is listed, so 0 is the only valid place; -1 and 1 are the nearest ones outside on
  // either side and must give null.
  for (int pastTheList : {-1, 1}) EXPECT_EQ(Match().teamAt(pastTheList), nullptr) << pastTheList;
  // The object goes within this call, so no frame is needed before the lookup. The place must then
  // read as null, not as a dangling pointer.
  world().DestroyImmediate(team.gameObject());
  EXPECT_EQ(Match().teamAt(0), nullptr) << "a team gone leaves its place empty";
}

TEST_F(TeamTest, DestroyAllFollowersClearsTheListAndShrinksEveryOneAway) {
  Team& team = PlayerOnFirstFloor();
  for (int i = 0; i < 4; ++i) team.SpawnFollower();
  // Handles, not pointers, because these objects are destroyed further down and a handle can still
  // be tested afterwards. The list is taken before anyone leaves, so that humans[1] is the same
  // human as followers[1].
  std::vector<engine::Handle<engine::GameObject>> humans;
  for (engine::GameObject* human : FollowerObjects(team)) humans.emplace_back(human);
  // One leaves for a bridge while the rest are dropped.
  Follower& leaving = *team.followers[1];
  WalkInto(AreaVolume("BridgeArea", *stage_->floors[0]->GetBridgeWithTeamID(0), {0, 0.5f, 6}), leaving);
  ASSERT_EQ(leaving.phase(), Follower::Phase::Pushing);
  team.DestroyAllFollowers();
  // The list empties within the call itself; the shrinking and the destruction follow over later
  // frames.
  EXPECT_EQ(team.noOfFollowers(), 0);
  // At 50 steps a second these 15 frames are 0.3 s, enough for the shrink. The 120 further down
  // add 2.4 s, which passes the two-second wait before the objects go.
  Frames(15, kStep);
  for (const auto& human : humans) {
    if (human.Get() == humans[1].Get()) continue;
    EXPECT_LT(human->transform().localScale().x, 0.01f);
  }
  Frames(120, kStep);
  EXPECT_FALSE(humans[0]) << "gone two seconds after its shrink";
  EXPECT_TRUE(humans[1]) << "the one that left is not the team's to destroy";
  // The team's list is already empty, so this covers removing a follower that the team no longer
  // holds.
  team.RemoveFollower(*humans[1]->GetComponent<Follower>());
}

TEST_F(TeamTest, LeadersWearTheirLeaderColourByIdModuloTheColours) {
  tuning().leaderColors = {engine::Color::red(), engine::Color::green(), engine::Color::blue(),
                           engine::Color::white()};
  SetLevel(3);
  BuildHub();
  BuildStage({FloorPlan{0}, FloorPlan{1}});
  // With id 5 and four colours the index is 5 % 4 = 1, which is green. An id past the end of the
  // list shows that the index wraps.
  Team& team = BuildTeam(5, {0, 0, 2});
  const auto* body = team.leader->GetComponentInChildren<engine::SkinnedMeshRenderer>();
  EXPECT_EQ(body->drawnMaterial()->color(), engine::Color::green());
}

// One level and the teams expected to race in it; active[i] belongs to the team with id i.
struct LevelCase {
  int level;
  std::vector<bool> active;  // teams 0 to 3
};
class TeamLevelTest : public CrowdTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TeamLevelTest, TheLevelDecidesWhichTeamsRace) {
  SetLevel(GetParam().level);
  BuildHub();
  BuildStage({FloorPlan{0}, FloorPlan{1}});
  std::vector<bool> active;
  // A team that does not race is still built, and its object is merely inactive, so all four can
  // be asked. They stand 8 apart, at x = -12, -4, 4 and 12.
  for (int id = 0; id < 4; ++id)
    active.push_back(BuildTeam(id, {-12.0f + 8 * id, 0, 2}).gameObject().activeSelf());
  EXPECT_EQ(active, GetParam().active);
}

// The number of racing teams goes 1, 2, 4, so no level here has three.
INSTANTIATE_TEST_SUITE_P(Levels, TeamLevelTest,
                         ::testing::Values(LevelCase{1, {true, false, false, false}},
                                           LevelCase{2, {true, true, false, false}},
                                           LevelCase{3, {true, true, true, true}}));

}  // namespace
}  // namespace game
