// A follower: chasing its leader, its layers, and leaving the crowd for its tower or bridge.
#include "characters/crowd_fixture.h"
#include "match/race_layers.h"

namespace game {
namespace {

// Two teams on a first floor that has a tower and a bridge for each, with an empty final floor
// above. Tests drive the phases by calling the trigger handlers directly, so a human need not walk
// to a volume and most checks need no physics step.
class FollowerTest : public CrowdTest {
 protected:
  void SetUp() override {
    CrowdTest::SetUp();
    Ground({0, -0.5f, 0}, {80, 1, 80});
    // The level is stored before the hub is built, so the hub comes up with level 3 already set.
    SetLevel(3);
    BuildHub();
    stage_ = &BuildStage({FloorPlan{0, 0, {0, 1}}, FloorPlan{1}});
    player_ = &BuildTeam(0, {0, 0, 0});
    rival_ = &BuildTeam(1, {10, 0, 0});
    Frame(kStep);
    Play();
  }

  // Relies on SpawnFollower appending to the team's list: the newest follower is the last entry.
  // Calling it again may move the list's entries, but the reference returned is to the follower
  // itself.
  Follower& Spawn(Team& team) {
    team.SpawnFollower();
    return *team.followers.back();
  }

  // A trigger volume of that tag under the tower or bridge of that team on the first floor.
  engine::Collider& Volume(const char* tag, int team, bool onBridge, engine::Vector3 at = {0, 0.5f, 6}) {
    // Each call makes a new volume, so two calls with the same tag and team give two separate
    // triggers under one owner. The casts give both branches of the conditional a common pointer
    // type; tower and bridge pointers would not convert to each other.
    const Floor& floor = *stage_->floors[0];
    engine::Component* owner = onBridge ? static_cast<engine::Component*>(floor.GetBridgeWithTeamID(team))
                                        : static_cast<engine::Component*>(floor.GetTowerWithTeamID(team));
    return AreaVolume(tag, *owner, at);
  }

  FloorManager* stage_ = nullptr;
  Team* player_ = nullptr;
  Team* rival_ = nullptr;
};

// The expected speed is stored as a multiple of followSpeed, so the cases hold whatever speed the
// template sets.
struct AimCase {
  float distance;
  float aimedSpeedPerFollowSpeed;
};
class FollowerAimTest : public FollowerTest, public ::testing::WithParamInterface<AimCase> {};

// The leader's offset is passed in directly, so nothing has to move. At exactly 2 the aim is still
// zero; at 2.5 it jumps to 2.5 times followSpeed, the whole distance and not the 0.5 beyond the
// limit.
TEST_P(FollowerAimTest, SettlesWithinTwoUnitsAndFartherAimsWithTheDistance) {
  const Follower& follower = Spawn(*player_);
  const engine::Vector3 aimed = follower.AimedVelocity({0, 0, GetParam().distance});
  EXPECT_FLOAT_EQ(aimed.z, GetParam().aimedSpeedPerFollowSpeed * follower.followSpeed);
}

INSTANTIATE_TEST_SUITE_P(Distances, FollowerAimTest,
                         ::testing::Values(AimCase{1.5f, 0}, AimCase{2, 0}, AimCase{2.5f, 2.5f}, AimCase{10, 10}));

TEST_F(FollowerTest, AFollowerRunsAfterItsLeaderOnItsTeamsCrowdLayerAndKeepsItsHeight) {
  Follower& follower = Spawn(*player_);
  player_->leader->transform().SetPosition({0, 0, 12});
  // The crowd layer is put on the follower's own capsule during a step, not at spawning, which is
  // why the rival's follower at the end, never stepped, still has the template's layer.
  Steps(1);
  EXPECT_EQ(follower.capsuleCollider->gameObject().layer(), Layer("Follower0"));
  EXPECT_EQ(follower.gameObject().layer(), RaceLayers::Get().onFloor);
  EXPECT_EQ(follower.modelController->movementCapsule->gameObject().layer(), RaceLayers::Get().onFloor);
  const float startY = follower.transform().position().y;
  Steps(150);
  // A follower stops aiming for its leader within 2 units, so it comes to rest at about that
  // distance; 2.6 leaves some room for the stop.
  EXPECT_LT(engine::Vector3::Distance(follower.transform().position(), player_->leader->transform().position()), 2.6f);
  EXPECT_FLOAT_EQ(follower.transform().position().y, startY);
  EXPECT_EQ(Spawn(*rival_).capsuleCollider->gameObject().layer(), Layer("Human")) << "not yet stepped";
}

TEST_F(FollowerTest, ItsOwnTowerAreaSendsItToTheTowerAnotherTeamsDoesNothing) {
  Follower& follower = Spawn(*player_);
  // The rival's volume comes first, while the follower is still free to react; after its own
  // tower's area has sent it off, a refusal would prove less.
  WalkInto(Volume("TowerArea", 1, false), follower);
  EXPECT_EQ(follower.phase(), Follower::Phase::Following);
  EXPECT_EQ(player_->noOfFollowers(), 1);

  const Tower& tower = *stage_->floors[0]->GetTowerWithTeamID(0);
  WalkInto(Volume("TowerArea", 0, false), follower);
  EXPECT_EQ(follower.phase(), Follower::Phase::ToTower);
  EXPECT_EQ(player_->noOfFollowers(), 0);
  EXPECT_EQ(follower.gameObject().layer(), RaceLayers::Get().onPlatform);
  EXPECT_EQ(follower.capsuleCollider->gameObject().layer(), RaceLayers::Get().onPlatform)
      << "on its team's crowd layer it would shove other leaders on its way";
  // The velocity is the plain offset to the tower, not a unit direction times a speed: a tower 6
  // units away gives 6 units a second. Height is left out of the comparison.
  const engine::Vector3 toTower = tower.transform().position() - follower.transform().position();
  const engine::Vector3 velocity = follower.GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_NEAR(velocity.x, toTower.x, 1e-4f);
  EXPECT_NEAR(velocity.z, toTower.z, 1e-4f);

  WalkInto(Volume("BridgeArea", 0, true), follower);
  EXPECT_TRUE(Traced("follower_to_bridge").empty()) << "on its way to the tower it ignores the bridge";

  // The jump area is accepted here because the follower is already in ToTower; one that is still
  // Following ignores it, as a later test shows.
  WalkInto(Volume("JumpArea", 0, false), follower);
  EXPECT_EQ(follower.phase(), Follower::Phase::Stacking);
  EXPECT_EQ(follower.GetComponent<engine::Rigidbody>()->constraints(), engine::RigidbodyConstraints::FreezeAll);
  EXPECT_FALSE(follower.floor) << "handed to the tower, off its floor";
  EXPECT_EQ(follower.GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0);
}

// Jumping up its column, a stacked human passes through the wall's volumes again: it keeps
// its one place, and the wall fills only with as many humans as it holds.
struct WallVolumeCase {
  const char* name;
  std::vector<const char*> metAfterStacking;
};
class StackedHumanTest : public FollowerTest, public ::testing::WithParamInterface<WallVolumeCase> {};

// The first two volumes give the human its place. Whatever it meets afterwards must leave the
// count at 1, its phase at Stacking and a single stacked event; a second count would fill the wall
// with fewer humans than it holds.
TEST_P(StackedHumanTest, KeepsItsOnePlaceInTheWall) {
  Follower& stacked = Spawn(*player_);
  const Tower& tower = *stage_->floors[0]->GetTowerWithTeamID(0);
  WalkInto(Volume("TowerArea", 0, false), stacked);
  WalkInto(Volume("JumpArea", 0, false), stacked);
  ASSERT_EQ(tower.humanCount(), 1);
  for (const char* tag : GetParam().metAfterStacking) WalkInto(Volume(tag, 0, false), stacked);
  EXPECT_EQ(tower.humanCount(), 1);
  EXPECT_EQ(stacked.phase(), Follower::Phase::Stacking);
  EXPECT_EQ(Traced("stacked").size(), 1u);
  EXPECT_TRUE(Traced("thrown_up").empty()) << "a human in the wall is never thrown over it";
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, StackedHumanTest,
    ::testing::Values(WallVolumeCase{"JumpAreaAgain", {"JumpArea", "JumpArea"}},
                      WallVolumeCase{"TowerAreaThenJumpArea", {"TowerArea", "JumpArea"}}),
    [](const ::testing::TestParamInfo<WallVolumeCase>& info) { return info.param.name; });

TEST_F(FollowerTest, AHumanThrownOverAFullWallIsThrownOnceAndStacksNowhere) {
  const Tower& tower = *stage_->floors[0]->GetTowerWithTeamID(0);
  // The loop runs to the tower's own capacity, so the wall is full whatever that number is. Each
  // filler goes through both volumes, since the jump area takes a human only once it is heading
  // for a tower.
  for (int i = 0; i < tower.capacity; ++i) {
    Follower& filler = Spawn(*player_);
    WalkInto(Volume("TowerArea", 0, false), filler);
    WalkInto(Volume("JumpArea", 0, false), filler);
  }
  ASSERT_EQ(tower.humanCount(), tower.capacity);
  Follower& late = Spawn(*player_);
  WalkInto(Volume("TowerArea", 0, false), late);
  WalkInto(Volume("JumpArea", 0, false), late);
  // The second entry is the point of the test: it must add neither another throw nor a place in
  // the wall.
  WalkInto(Volume("JumpArea", 0, false), late);
  EXPECT_EQ(Traced("thrown_up").size(), 1u);
  EXPECT_EQ(tower.humanCount(), tower.capacity);
  EXPECT_EQ(late.phase(), Follower::Phase::Stranded) << "waiting on the floor above";
}

// A wall's foot hands a human to the wall it walks to: one on its way to its own wall that
// brushes a rival's foot is stacked into its own.
TEST_F(FollowerTest, AWallsFootHandsAHumanToTheWallItWalksTo) {
  Follower& follower = Spawn(*player_);
  const Tower& own = *stage_->floors[0]->GetTowerWithTeamID(0);
  const Tower& rivals = *stage_->floors[0]->GetTowerWithTeamID(1);
  WalkInto(Volume("TowerArea", 0, false), follower);
  // The jump area belongs to team 1's tower, but the follower's target was fixed when it entered
  // its own tower area, and that target decides who receives it.
  WalkInto(Volume("JumpArea", 1, false), follower);
  EXPECT_EQ(own.humanCount(), 1);
  EXPECT_EQ(rivals.humanCount(), 0);
  EXPECT_EQ(follower.phase(), Follower::Phase::Stacking);
}

TEST_F(FollowerTest, AFollowerThatNeverHeadedForATowerIgnoresTheJumpArea) {
  Follower& follower = Spawn(*player_);
  WalkInto(Volume("JumpArea", 0, false), follower);
  EXPECT_EQ(follower.phase(), Follower::Phase::Following);
  EXPECT_TRUE(follower.floor);
}

TEST_F(FollowerTest, ItsOwnBridgeAreaTakesAnActiveFollowerAsAPusher) {
  Follower& mine = Spawn(*player_);
  Follower& theirs = Spawn(*rival_);
  // One intake serves both followers, so the differing results come from their teams and not from
  // the volume.
  engine::Collider& intake = Volume("BridgeArea", 0, true);
  WalkInto(intake, theirs);
  EXPECT_EQ(theirs.phase(), Follower::Phase::Following);
  WalkInto(intake, mine);
  EXPECT_EQ(mine.phase(), Follower::Phase::Pushing);
  EXPECT_EQ(player_->noOfFollowers(), 0);
  EXPECT_FALSE(mine.floor);
  EXPECT_EQ(mine.GetComponent<engine::Rigidbody>()->constraints(), engine::RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(Traced("follower_to_bridge").size(), 1u);
  // Pushers stand in rows behind the push object, out of a long bridge's deck into the
  // floor: on their team's crowd layer they walled other leaders off.
  EXPECT_EQ(mine.gameObject().layer(), RaceLayers::Get().onPlatform);
  EXPECT_EQ(mine.modelController->movementCapsule->gameObject().layer(), RaceLayers::Get().onPlatform);
  EXPECT_EQ(mine.capsuleCollider->gameObject().layer(), RaceLayers::Get().onPlatform);
}

TEST_F(FollowerTest, TheLeadersOwnFollowerComponentIgnoresEveryVolume) {
  // The runner template carries a Follower on the leader too. It is activated first, so that the
  // refusals are not due to it being idle.
  Follower* onLeader = player_->leader->GetComponent<Follower>();
  onLeader->Activate();
  WalkInto(Volume("BridgeArea", 0, true), *onLeader);
  WalkInto(Volume("TowerArea", 0, false), *onLeader);
  EXPECT_EQ(onLeader->phase(), Follower::Phase::Following);
}

// Waits means back in the crowd but standing until woken, FollowsAtOnce back and running, Dropped
// not taken back and removed after shrinking.
enum class Thrown { Waits, FollowsAtOnce, Dropped };
struct ThrownCase {
  const char* name;
  int crowdLimit;  // 0: none
  bool leaderUpThere;
  Thrown outcome;
};
class ThrownUpTest : public FollowerTest, public ::testing::WithParamInterface<ThrownCase> {};

// A human on its way into a full wall has left the crowd already; thrown over the wall it
// rejoins it on the floor above, where its leader's climb wakes it (or it follows at once if
// its leader is up there), unless the crowd has filled up again meanwhile.
TEST_P(ThrownUpTest, AHumanThrownOntoTheTopFloorRejoinsItsCrowdThereAndFollowsItsLeaderOnThatFloor) {
  const ThrownCase& c = GetParam();
  // Set before the first spawn, so the limit holds for the whole case.
  tuning().crowdLimit = c.crowdLimit;
  Follower& thrown = Spawn(*player_);
  WalkInto(Volume("TowerArea", 0, false), thrown);
  // This second follower takes the place the thrown one gave up. The crowd goes 1, 0, 1; with no
  // limit or a limit of 5 the return makes it 2, while with a limit of 1 there is no room and the
  // thrown human is dropped.
  Spawn(*player_);
  Floor& top = *stage_->floors[1];
  if (c.leaderUpThere) player_->leader->floor = &top;
  engine::Rigidbody& body = *thrown.GetComponent<engine::Rigidbody>();
  // Placed 8 units along x from the leader at the origin, so running after it shows as a negative
  // x velocity in the last check.
  body.SetPosition({8, 0, 0});
  thrown.MoveToFloor(top);
  EXPECT_EQ(thrown.floor.Get(), &top);
  if (c.outcome == Thrown::Dropped) {
    EXPECT_EQ(thrown.phase(), Follower::Phase::Stranded);
    EXPECT_EQ(player_->noOfFollowers(), c.crowdLimit) << "the limit holds";
    EXPECT_EQ(Traced("follower_dropped").size(), 1u);
    // The handle is taken while the human still exists, because the reference must not be used
    // once it is removed; the handle then reads as empty. The frames cover the shrink, the wait
    // after it and 5 to spare.
    const engine::Handle<engine::GameObject> human(&thrown.gameObject());
    Frames(static_cast<int>((ModelController::kShrinkSeconds + ModelController::kRemoveAfterShrinkSeconds) / kStep) + 5,
           kStep);
    EXPECT_FALSE(human) << "dropped, it shrinks away";
    return;
  }
  EXPECT_EQ(player_->noOfFollowers(), 2);
  if (c.outcome == Thrown::Waits) {
    EXPECT_EQ(thrown.phase(), Follower::Phase::Stranded);
    EXPECT_EQ(player_->GetFollowerCountInCurrentFloor(), 1) << "it waits on a floor its leader is not on";
    Frames(5, kStep);
    EXPECT_EQ(body.velocity().magnitude(), 0) << "it stands still until its leader arrives";
    // The leader's floor is set by hand in place of a climb, and the wake-up is then called
    // explicitly. The second follower is still on the lower floor, so the count woken is 1 of the
    // 2 in the crowd.
    player_->leader->floor = &top;
    player_->ActivateFollowersOnTheSameFloor();
    const std::vector<engine::Json> woken = Traced("followers_woken");
    ASSERT_EQ(woken.size(), 1u);
    EXPECT_EQ(woken[0].value("count", 0), 1) << "only the one on the leader's floor";
  }
  EXPECT_EQ(thrown.phase(), Follower::Phase::Following);
  Frames(5, kStep);
  EXPECT_LT(body.velocity().x, -1) << "it runs after its leader";
}

INSTANTIATE_TEST_SUITE_P(Limits, ThrownUpTest,
                         ::testing::Values(ThrownCase{"NoLimit", 0, false, Thrown::Waits},
                                           ThrownCase{"RoomLeft", 5, false, Thrown::Waits},
                                           ThrownCase{"LeaderUpThereAlready", 0, true, Thrown::FollowsAtOnce},
                                           ThrownCase{"CrowdFull", 1, false, Thrown::Dropped}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
