// The match pilot: it heads only for free humans its team may take, and keeps its leader
// making way.
#include <cmath>
#include <vector>

#include "characters/crowd_fixture.h"
#include "pilot/auto_pilot.h"
#include "platform/base/time.h"

namespace game {
namespace {

// The pilot's thumb goes to a list instead of the input: the leader stays where it is, as
// against a wall, and the test reads which way the pilot would steer.
class AutoPilotTest : public CrowdTest {
 protected:
  Collectible& FreeHuman(CollectibleManager& manager, engine::Vector3 at) {
    engine::GameObject* placed =
        engine::Instantiate(tuning().collectiblePrefab, &manager.transform(), at, engine::Quaternion::Identity());
    return *placed->GetComponent<Collectible>();
  }
  // The player's leader at the near end of a floor with its tower and bridge; the floor's
  // free humans go under the manager returned.
  CollectibleManager& PlayerOnAFloor() {
    BuildHub();
    FloorManager& stage = BuildStage({FloorPlan{0, 0, {0}}, FloorPlan{1, 4.2f, {}}});
    Ground({0, -0.5f, 10}, {40, 1, 40});
    Match().playerTeam = &BuildTeam(0, {0, 0, 2}, true);
    return *stage.floors[0]->GetComponentInChildren<CollectibleManager>();
  }
  // The match on, and the pilot on the bridge route after the one free human of its
  // colour, off to the side of the player's leader, which never reaches it (see above).
  AutoPilot PilotForAFreeHumanOfItsColour() {
    Collectible& held = FreeHuman(PlayerOnAFloor(), {8, 0, 2});
    Steps(1);
    held.teamID = 0;
    Play();
    return Pilot(AutoPilot::Route::Bridge);
  }
  // Spawn points given to the floor's manager after it started, so it spawns nothing at
  // them: the pilot alone reads them.
  static void SpawnPoints(CollectibleManager& manager, const std::vector<engine::Vector3>& points) {
    engine::GameObject& holder = world().CreateObject("SpawnPoints", &manager.transform());
    for (const engine::Vector3& at : points) world().CreateObject("Spawn", &holder.transform()).transform().SetPosition(at);
    manager.spawnPositionsHolder = &holder.transform();
  }
  // Lets the pilot steer, a step at a time, until `seconds` after `start`.
  static void PilotUntil(AutoPilot& pilot, double start, double seconds) {
    while (engine::Time::time() - start < seconds) {
      pilot.Step();
      Steps(1);
    }
  }
  AutoPilot Pilot(AutoPilot::Route route) {
    return AutoPilot(route, [this](const engine::PointerStep& step) { steps_.push_back(step); });
  }
  // The last sideways pull of the thumb: > 0 steers to world +x.
  float LastSidewaysPull() const {
    const engine::PointerStep* last = LastMove();
    return last ? static_cast<float>(last->x - steps_.front().x) : 0;
  }
  // The last pull up the screen: > 0 steers to world +z.
  float LastUpwardPull() const {
    const engine::PointerStep* last = LastMove();
    return last ? static_cast<float>(steps_.front().y - last->y) : 0;
  }

 private:
  const engine::PointerStep* LastMove() const {
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
      if (step->phase == engine::PointerPhase::Move) return &*step;
    return nullptr;
  }
  std::vector<engine::PointerStep> steps_;
};

struct HeldTargetCase {
  const char* name;
  bool colorCoded;
  // Which way the pilot heads once the free human it went for wears another team's colour.
  float expectedHeadingSign;
};

class AutoPilotTargetTest : public AutoPilotTest, public ::testing::WithParamInterface<HeldTargetCase> {};

TEST_P(AutoPilotTargetTest, AFreeHumanThatTurnsAnotherTeamsColourIsGivenUpForOneOfItsOwn) {
  tuning().colorCodedCollectibles = GetParam().colorCoded;
  CollectibleManager& manager = PlayerOnAFloor();
  Collectible& nearer = FreeHuman(manager, {3, 0, 6});
  Collectible& farther = FreeHuman(manager, {-6, 0, 6});
  Steps(1);
  nearer.teamID = 0;
  farther.teamID = 0;
  Play();
  AutoPilot pilot = Pilot(AutoPilot::Route::Bridge);
  pilot.Step();
  ASSERT_GT(LastSidewaysPull(), 0) << "the nearer one first";

  // What colour coding does to a free human chosen in the frame it appeared.
  nearer.teamID = 1;
  pilot.Step();
  EXPECT_EQ(LastSidewaysPull() > 0 ? 1.0f : -1.0f, GetParam().expectedHeadingSign);
}

INSTANTIATE_TEST_SUITE_P(Colours, AutoPilotTargetTest,
                         ::testing::Values(HeldTargetCase{"CodedTurnsToItsOwn", true, -1},
                                           HeldTargetCase{"UncodedKeepsItsChoice", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Free humans of every colour appear at the spawn points: a pilot with none of its own to
// go for walks them in turn, and goes for one of its colour as soon as there is one.
TEST_F(AutoPilotTest, WithNoFreeHumanOfItsColourItWalksTheSpawnPointsInTurn) {
  tuning().colorCodedCollectibles = true;
  CollectibleManager& manager = PlayerOnAFloor();
  Collectible& free = FreeHuman(manager, {5.5f, 0, 8});
  Steps(1);
  free.teamID = 1;
  SpawnPoints(manager, {{6, 0, 2}, {-6, 0, 2}});
  Play();
  AutoPilot pilot = Pilot(AutoPilot::Route::Bridge);
  pilot.Step();
  EXPECT_GT(LastSidewaysPull(), 0) << "to the first spawn point, past another team's free human";

  Match().playerTeam->leader->transform().SetPosition({5.5f, 0, 2});
  pilot.Step();
  EXPECT_LT(LastSidewaysPull(), 0) << "on to the next once at the first";

  free.teamID = 0;
  pilot.Step();
  EXPECT_GT(LastUpwardPull(), 0) << "for the free human once it wears the team's colour";
  EXPECT_EQ(LastSidewaysPull(), 0);
}

struct AtTheBridgeCase {
  const char* name;
  int capacity;
  int followers;
  // Straight on to the deck, or off sideways to the free human beside the line-up.
  bool expectedOnToTheDeck;
};

class AutoPilotBridgeTest : public AutoPilotTest, public ::testing::WithParamInterface<AtTheBridgeCase> {};

// A crowd that cannot open the bridge waits there for ever: the pilot walks on to the deck
// with every pusher the bridge still needs (and one spare), or with a batch of four to leave
// there as pushers (a leader slows with every follower), else it collects.
TEST_P(AutoPilotBridgeTest, AtItsBridgeItWalksOnWithEnoughFollowersAndGoesBackToCollectWhenShortHanded) {
  tuning().colorCodedCollectibles = false;
  BuildHub();
  FloorManager& stage = BuildStage({FloorPlan{0, 0, {0}}, FloorPlan{1, 4.2f, {}}});
  Ground({0, -0.5f, 10}, {40, 1, 40});
  Bridge& bridge = *stage.floors[0]->GetBridgeWithTeamID(0);
  bridge.capacity = GetParam().capacity;
  bridge.transform().SetPosition({0, 0, 12});
  Team& player = BuildTeam(0, {0, 0, 11}, true);
  Match().playerTeam = &player;
  FreeHuman(*stage.floors[0]->GetComponentInChildren<CollectibleManager>(), {-6, 0, 11});
  for (int i = 0; i < GetParam().followers; ++i) player.SpawnFollower();
  Steps(1);
  ASSERT_EQ(player.GetFollowerCountInCurrentFloor(), GetParam().followers);
  Play();
  AutoPilot pilot = Pilot(AutoPilot::Route::Bridge);
  pilot.Step();
  if (GetParam().expectedOnToTheDeck) {
    EXPECT_GT(LastUpwardPull(), 0);
    EXPECT_EQ(LastSidewaysPull(), 0);
  } else {
    EXPECT_LT(LastSidewaysPull(), 0);
    EXPECT_EQ(LastUpwardPull(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Crowds, AutoPilotBridgeTest,
                         ::testing::Values(AtTheBridgeCase{"EveryPusherAndASpare", 3, 4, true},
                                           AtTheBridgeCase{"NoSpare", 3, 3, false},
                                           AtTheBridgeCase{"ABatchToLeave", 8, 4, true},
                                           AtTheBridgeCase{"LessThanABatch", 8, 3, false},
                                           AtTheBridgeCase{"Alone", 8, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ToItsLaneCase {
  const char* name;
  engine::Vector3 from;
  // Signs of the thumb's pulls: sideways (> 0 to world +x) and upward (> 0 to world +z).
  int sidewaysSign;
  int upwardSign;
};

class AutoPilotLaneTest : public AutoPilotTest, public ::testing::WithParamInterface<ToItsLaneCase> {};

// The other teams' towers and lane mouths line the back of the floor, where they pin a
// leader: the pilot gets to the line in front of them first and walks in along its lane.
TEST_P(AutoPilotLaneTest, ToItsBridgeItKeepsInFrontOfTheOtherLanes) {
  BuildHub();
  FloorManager& stage = BuildStage({FloorPlan{0, 0, {0}}, FloorPlan{1, 4.2f, {}}});
  Ground({0, -0.5f, 10}, {40, 1, 40});
  Bridge& bridge = *stage.floors[0]->GetBridgeWithTeamID(0);
  bridge.capacity = 1;
  // Its line-up 1.2 in front of the deck, at z 10.8; the front line at z 6.5.
  bridge.transform().SetPosition({0, 0, 12});
  bridge.approachDepth = 5.5f;
  Team& player = BuildTeam(0, GetParam().from, true);
  Match().playerTeam = &player;
  for (int i = 0; i < 2; ++i) player.SpawnFollower();
  Steps(1);
  Play();
  AutoPilot pilot = Pilot(AutoPilot::Route::Bridge);
  pilot.Step();
  const auto sign = [](float pull) { return pull > 0 ? 1 : pull < 0 ? -1 : 0; };
  EXPECT_EQ(sign(LastSidewaysPull()), GetParam().sidewaysSign);
  EXPECT_EQ(sign(LastUpwardPull()), GetParam().upwardSign);
}

INSTANTIATE_TEST_SUITE_P(Places, AutoPilotLaneTest,
                         ::testing::Values(ToItsLaneCase{"BesideItBehindTheLineStraightBack", {8, 0, 11}, 0, -1},
                                           ToItsLaneCase{"OnTheLineAlongIt", {8, 0, 6.5f}, -1, 0},
                                           ToItsLaneCase{"InItsLaneStraightIn", {1, 0, 8}, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// How the pilot keeps its leader making way: swaying by its wall, turning about when held.
using AutoPilotWayTest = AutoPilotTest;

// A crowd waiting by its wall settles partly outside the tower's area, and only humans that
// walk in join: with enough followers the pilot sways between the area's front and back.
TEST_F(AutoPilotWayTest, WithEnoughFollowersItWalksToAndFroInFrontOfItsWall) {
  BuildHub();
  FloorPlan withSmallTower{0, 0, {0}};
  withSmallTower.towerCapacity = 3;
  BuildStage({withSmallTower, FloorPlan{1, 4.2f, {}}});
  Ground({0, -0.5f, 0}, {40, 1, 40});
  Team& player = BuildTeam(0, {0, 0, -2.5f}, true);
  Match().playerTeam = &player;
  for (int i = 0; i < 3; ++i) player.SpawnFollower();
  Play();
  AutoPilot pilot = Pilot(AutoPilot::Route::Tower);
  const auto sway = [] { return std::fmod(engine::Time::time(), 2.4); };

  while (sway() >= 1.2) Steps(1);
  pilot.Step();
  EXPECT_GT(LastUpwardPull(), 0) << "to the area's front, by the wall";
  while (sway() < 1.2) Steps(1);
  pilot.Step();
  EXPECT_LT(LastUpwardPull(), 0) << "back through the area, towards the crowd";
}

TEST_F(AutoPilotWayTest, ALeaderThatMakesNoWayTurnsAboutAndGivesUpItsFreeHuman) {
  AutoPilot pilot = PilotForAFreeHumanOfItsColour();
  const double start = engine::Time::time();
  PilotUntil(pilot, start, 2.9);
  EXPECT_GT(LastSidewaysPull(), 0) << "still pressing on towards its free human";
  PilotUntil(pilot, start, 3.2);
  EXPECT_LT(LastSidewaysPull(), 0) << "turned about";
  PilotUntil(pilot, start, 4.5);
  EXPECT_LE(LastSidewaysPull(), 0) << "and no longer goes for the free human it could not reach";
}

TEST_F(AutoPilotWayTest, TimeOffTheFloorIsNotCountedAsMakingNoWay) {
  AutoPilot pilot = PilotForAFreeHumanOfItsColour();
  Leader& leader = *Match().playerTeam->leader;
  const double start = engine::Time::time();
  PilotUntil(pilot, start, 2);
  // Up a wall and back, as far as the pilot can tell: its leader is off the floor.
  leader.state = Leader::Status::Inactive;
  PilotUntil(pilot, start, 4);
  leader.state = Leader::Status::Active;
  PilotUntil(pilot, start, 6.5);
  EXPECT_GT(LastSidewaysPull(), 0) << "2.5 s of steering since it came back: still pressing on";
  PilotUntil(pilot, start, 7.5);
  EXPECT_LT(LastSidewaysPull(), 0) << "3 s of it: turned about";
}

TEST_F(AutoPilotWayTest, ASpawnPointItCannotReachIsPassedOverForTheNext) {
  tuning().colorCodedCollectibles = true;
  CollectibleManager& manager = PlayerOnAFloor();
  Steps(1);
  SpawnPoints(manager, {{6, 0, 2}, {0, 0, 8}});
  Play();
  AutoPilot pilot = Pilot(AutoPilot::Route::Bridge);
  const double start = engine::Time::time();
  PilotUntil(pilot, start, 2.9);
  EXPECT_GT(LastSidewaysPull(), 0) << "still pressing on towards the first spawn point";
  PilotUntil(pilot, start, 3.2);
  EXPECT_LT(LastSidewaysPull(), 0) << "turned about";
  PilotUntil(pilot, start, 4.5);
  EXPECT_GT(LastUpwardPull(), 0) << "then on to the next spawn point";
  EXPECT_EQ(LastSidewaysPull(), 0);
}

}  // namespace
}  // namespace game
