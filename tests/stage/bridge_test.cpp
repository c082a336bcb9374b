// A bridge's contest and opening: its size from the level, where blockers and pushers
// stand, the timer and the answers, which arrivals roll the push object and which opens
// it, the roll queue, the roll-over, and the level gate.
#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "stage/pusher.h"
#include "stage/routes_fixture.h"

namespace game {
namespace {

// Joined to the floor's transform in PlaceBridge. BuildStage gives the next floor in these tests a
// height of 4.2, which is ten humans at the 0.42 shoulder height used in the floor manager tests.
constexpr engine::Vector3 kNearEnd{0, 0, 24};
// Turns world lengths into the local units of the bridge's children: a deck 14 long is 14 / 3 +
// 0.05, about 4.717, in local z.
constexpr float kBridgeScale = 3;

class BridgeTest : public RoutesTest {
 protected:
  // The returned bridge has already started: Play and one frame run here, so its sizes can be read
  // straight away. Capacities go into the hub before the stage is built from them. Team 0 is built
  // whatever the argument, and team_ stays team 0 even when the bridge belongs to another team.
  Bridge& BridgeOf(int team = 0, std::vector<int> capacities = {4}) {
    BuildHub().bridgeCapacities = std::move(capacities);
    NameTheRoutesSounds();
    stage_ = &BuildStage({FloorPlan{0, 0, {}}, FloorPlan{1, 4.2f, {}}});
    team_ = &BuildTeam(0, {0, 0, 2});
    if (team != 0) BuildTeam(team, {8, 0, 2});
    Bridge& bridge = PlaceBridge(*stage_, 0, team, kNearEnd);
    Play();
    Frame(kStep);
    return bridge;
  }
  // The first floor set the bridge going as it started; its blockers are all made now.
  void Contest(Bridge& bridge) {
    Frames(30, kStep);
    // The sum is compared, not the idle count alone, because the timer may have sent some blockers
    // out during these frames. A failed ASSERT leaves only this helper; the calling test carries
    // on.
    ASSERT_EQ(bridge.idleHumanCount() + bridge.blockerHumanCount(), bridge.capacity);
  }
  // NewHuman runs one frame of its own, so each call also advances the bridge's timer and whatever
  // is rolling. Tests that count frames closely have to allow for it.
  Follower& Joining() { return *NewHuman(*team_).GetComponent<Follower>(); }
  // Local z, in the units of the scaled bridge: 0 is the near end and localLength the far end. It
  // must not be compared with world distances without kBridgeScale.
  float PushZ(const Bridge& bridge) const { return bridge.pushObject->localPosition().z; }

  FloorManager* stage_ = nullptr;
  Team* team_ = nullptr;
};

struct LengthCase {
  int capacity;
  float length;
};

class BridgeLengthTest : public BridgeTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(BridgeLengthTest, TheDeckIsTenPlusTheCapacityLongAndThePushObjectStartsHalfway) {
  Bridge& bridge = BridgeOf(0, {GetParam().capacity});
  EXPECT_EQ(bridge.capacity, GetParam().capacity);
  EXPECT_FLOAT_EQ(bridge.length, GetParam().length);
  // For capacity 4 this is 14 / 3 + 0.05 = 4.717, and the push object then starts at 2.358. The
  // floor, the next floor's drop area and the push object all depend on this one value, so they
  // move together if the formula changes.
  const float local = GetParam().length / kBridgeScale + 0.05f;
  EXPECT_FLOAT_EQ(bridge.localLength, local);
  EXPECT_FLOAT_EQ(bridge.bridgeFloor->localScale().z, local);
  EXPECT_FLOAT_EQ(bridge.nextFloorDropArea->localPosition().z, local);
  EXPECT_FLOAT_EQ(PushZ(bridge), local * 0.5f);
  EXPECT_EQ(bridge.remainingText->text, std::to_string(GetParam().capacity));
}

// Capacity 0 shows the fixed part alone: length 10, local length 3.383 and a remaining text of
// "0".
INSTANTIATE_TEST_SUITE_P(Capacities, BridgeLengthTest,
                         ::testing::Values(LengthCase{0, 10}, LengthCase{4, 14}, LengthCase{12, 22}));

TEST_F(BridgeTest, BlockersStandInFrontInRowsOfThreeAndPushersBehind) {
  // The column is k % 3, at x -0.8, 0 or 0.8, and the row is k / 3, each 0.9 further out. So k = 3
  // starts the second row at x -0.8 and z 1.8; pushers use the same grid with z negated.
  const std::pair<engine::Vector3, engine::Vector3> table[] = {
      {{-0.8f, 0, 0.9f}, {-0.8f, 0, -0.9f}},
      {{0, 0, 0.9f}, {0, 0, -0.9f}},
      {{0.8f, 0, 0.9f}, {0.8f, 0, -0.9f}},
      {{-0.8f, 0, 1.8f}, {-0.8f, 0, -1.8f}},
  };
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(engine::Vector3::Distance(Bridge::BlockerPlace(k), table[k].first), 0, 1e-5f) << k;
    EXPECT_NEAR(engine::Vector3::Distance(Bridge::PusherPlace(k), table[k].second), 0, 1e-5f) << k;
  }
}

TEST_F(BridgeTest, PushersWalkToTheirPlacesBehindThePushObjectAndPin) {
  Bridge& bridge = BridgeOf();
  // Taken before anyone joins, since arriving pushers roll the object and the walk targets are
  // checked against where it stood.
  const engine::Vector3 pushAt = bridge.pushObject->position();
  std::vector<Follower*> joined;
  for (int i = 0; i < 4; ++i) {
    joined.push_back(&Joining());
    bridge.AddPusher(*joined.back());
  }
  // The text counts pushers as they are added, not as they arrive: four added to a capacity of 4
  // leave 0 while they still have to walk.
  EXPECT_EQ(bridge.remainingText->text, "0");
  Frames(80, kStep);
  for (int k = 0; k < 4; ++k) {
    const Pusher& pushing = *joined[k]->GetComponent<Pusher>();
    EXPECT_EQ(pushing.state, Pusher::Status::Active);
    EXPECT_TRUE(pushing.rb->isKinematic());
    EXPECT_FALSE(pushing.body->movingToBridge);
  }
  // The first three rolled the object on: all stood where they were sent, moved with it.
  const engine::Vector3 moved = bridge.pushObject->position() - pushAt;
  // Taking the object's own travel off leaves the place the last pusher was sent to.
  // PusherPlace(3), which is (-0.8, 0, -1.8), is added to a world position, so these places are in
  // world units and not scaled by the bridge.
  const engine::Vector3 at = joined[3]->transform().position() - moved;
  EXPECT_NEAR(engine::Vector3::Distance(at, pushAt + Bridge::PusherPlace(3)), 0, 0.05f);
}

TEST_F(BridgeTest, TheTimerSendsBlockersOutAndEveryNewPusherIsAnsweredAtOnce) {
  tuning().blockerPusherDropPeriod = 1;
  Bridge& bridge = BridgeOf();
  Contest(bridge);
  Frames(30, kStep);
  ASSERT_EQ(bridge.blockerHumanCount(), 1) << "one sent on the timer";
  bridge.AddPusher(Joining());
  EXPECT_EQ(bridge.blockerHumanCount(), 1) << "as many pushers as blockers: no answer";
  // Two pushers now face one blocker, so AddPusher itself sends a second one out without waiting
  // for the timer. Of the four, two are then out and two idle.
  bridge.AddPusher(Joining());
  EXPECT_EQ(bridge.blockerHumanCount(), 2) << "outnumbered: answered at once";
  EXPECT_EQ(bridge.idleHumanCount(), 2);
  EXPECT_FALSE(bridge.shouldOpen()) << "blockers still wait";
  Frames(90, kStep);
  const auto sent = Traced("blocker_sent");
  ASSERT_GE(sent.size(), 2u);
  // The default given to value() is the opposite of what is expected, so an event that lacks the
  // field fails the check rather than passing it.
  EXPECT_FALSE(sent[0].value("answer", true));
  EXPECT_TRUE(sent[1].value("answer", false));
  // Each names the floor its bridge starts from: a team has a bridge on every floor.
  for (const char* kind : {"blocker_sent", "blocker_arrived", "pusher_added", "pusher_arrived", "roll_step"})
    for (const auto& event : Traced(kind)) EXPECT_EQ(event.value("floor", -1), 0) << kind;
  // The blocker sent by the timer rolled the object back; the answer did not.
  const auto backs = Traced("roll_step", "direction", "back");
  const auto arrivals = Traced("blocker_arrived");
  ASSERT_GE(arrivals.size(), 2u);
  int timerArrivals = 0;
  for (const auto& arrival : arrivals) timerArrivals += arrival.value("answer", true) ? 0 : 1;
  // The timer goes on sending blockers during the 90 frames, so the back steps are matched against
  // the arrivals it caused instead of a fixed number.
  EXPECT_EQ(static_cast<int>(backs.size()), timerArrivals);
}

TEST_F(BridgeTest, ArrivingPushersRollItForwardExceptTheOneThatOpensIt) {
  tuning().blockerPusherDropPeriod = 0.05f;
  Bridge& bridge = BridgeOf();
  Contest(bridge);
  Frames(20, kStep);
  // The bridge cannot be due to open while a blocker is idle, so with all four out only the number
  // of pushers decides: three against four is not enough, the fourth is.
  ASSERT_EQ(bridge.idleHumanCount(), 0);
  for (int i = 0; i < 3; ++i) {
    bridge.AddPusher(Joining());
    EXPECT_FALSE(bridge.shouldOpen()) << i;
    // Long enough for each pusher to walk up and finish its roll before the next joins, so every
    // forward step is traced separately.
    Frames(100, kStep);
  }
  EXPECT_EQ(Traced("roll_step", "direction", "forward").size(), 3u);
  bridge.AddPusher(Joining());
  EXPECT_TRUE(bridge.shouldOpen()) << "no blocker waits and the pushers match them";
  Frames(80, kStep);
  EXPECT_TRUE(bridge.isOpen());
  // Still three: the fourth arrival starts the opening in place of a roll step.
  EXPECT_EQ(Traced("roll_step", "direction", "forward").size(), 3u);
  ASSERT_EQ(Traced("bridge_opened").size(), 1u);
}

// One way from shut to open, each phase's entry once: the drum rolls over on entering
// RolledOver and the lane's far end opens on entering Open, whatever asks again.
TEST_F(BridgeTest, ThePhasesOnlyMoveForwardAndEachEntryRunsOnce) {
  using Phase = Bridge::Phase;
  tuning().blockerPusherDropPeriod = 0.05f;
  Bridge& bridge = BridgeOf();
  EXPECT_EQ(bridge.phase, Phase::Closed);
  Contest(bridge);
  Frames(20, kStep);
  ASSERT_EQ(bridge.idleHumanCount(), 0);
  bridge.AddPusher(Joining());
  EXPECT_EQ(bridge.phase, Phase::Contested);
  // Waiting comes before adding here, so the fourth pusher joins on the last pass with no frames
  // after it. That leaves the bridge in Opening, with shouldOpen already true and isOpen still
  // false until that pusher arrives.
  for (int i = 0; i < 3; ++i) {
    Frames(100, kStep);
    bridge.AddPusher(Joining());
  }
  EXPECT_EQ(bridge.phase, Phase::Opening);
  EXPECT_TRUE(bridge.shouldOpen() && !bridge.isOpen());
  Frames(80, kStep);
  EXPECT_EQ(bridge.phase, Phase::RolledOver) << "the opening pusher arrived; the drum is rolling";
  EXPECT_TRUE(bridge.isOpen());
  // The event marks the end of the roll-over, not the entry into RolledOver, so nothing is traced
  // yet although isOpen is already true.
  EXPECT_TRUE(Traced("bridge_rolled_over").empty());
  Frames(150, kStep);
  EXPECT_EQ(bridge.phase, Phase::Open);
  // Asking again and adding a fifth pusher must both leave the phase and the event counts alone,
  // since a second entry would trace its event twice.
  bridge.Open();
  bridge.AddPusher(Joining());
  Frames(150, kStep);
  EXPECT_EQ(bridge.phase, Phase::Open);
  EXPECT_EQ(Traced("bridge_opened").size(), 1u);
  EXPECT_EQ(Traced("bridge_rolled_over").size(), 1u);
}

TEST_F(BridgeTest, StepsAskedForWhileOneRunsWaitTheirTurnForwardOnesFirst) {
  // A period this long keeps the timer from sending blockers, whose arrivals would add back steps
  // among those asked for here.
  tuning().blockerPusherDropPeriod = 1000;
  Bridge& bridge = BridgeOf();
  const float start = PushZ(bridge);
  // A tenth of the local length along world z: a third of that in the scaled bridge's units.
  const float step = 0.1f * bridge.localLength / kBridgeScale;
  bridge.RollOnce(false);
  bridge.RollOnce(false);
  bridge.RollOnce(true);
  bridge.RollOnce(true);
  // The first back step starts at once and is never counted as waiting, so two back requests leave
  // one in the queue while both forward ones wait.
  EXPECT_EQ(bridge.shouldRollBackCount, 1);
  EXPECT_EQ(bridge.shouldRollForwardCount, 2);
  // Where each step ended, each taking its 0.2 s.
  std::vector<float> ends;
  double stepStarted = engine::Time::time();
  // A step is taken as ended on a frame in which the object stayed still, at least 0.19 s after
  // the previous end. The time check keeps a slow start from passing for an end, and the frame cap
  // stops the loop if a step never comes.
  for (int frame = 0; frame < 80 && ends.size() < 4; ++frame) {
    const float before = PushZ(bridge);
    Frame(kStep);
    if (std::abs(PushZ(bridge) - before) < 1e-6f && engine::Time::time() - stepStarted > 0.19) {
      ends.push_back(before);
      stepStarted = engine::Time::time();
    }
  }
  ASSERT_EQ(ends.size(), 4u);
  // With start 2.358 and a step of 0.157 the ends are 2.201, 2.358, 2.516 and 2.358.
  EXPECT_NEAR(ends[0], start - step, 1e-3f);
  EXPECT_NEAR(ends[1], start, 1e-3f) << "forward first";
  EXPECT_NEAR(ends[2], start + step, 1e-3f);
  EXPECT_NEAR(ends[3], start, 1e-3f) << "then the queued back step";
}

// Beyond a limit a step is refused in either direction, even one that would bring the object back:
// at 0.81 of the length a back step does nothing, and at -0.01 neither does a forward one. The
// lower limit is strict, so from exactly 0 a back step still runs and ends at about -0.157.
TEST_F(BridgeTest, StepsStopBeyondEitherLimitButAStepFromExactlyZeroStillMoves) {
  tuning().blockerPusherDropPeriod = 1000;
  Bridge& bridge = BridgeOf();
  auto placeAt = [&](float z) {
    engine::Vector3 p = bridge.pushObject->localPosition();
    p.z = z;
    bridge.pushObject->SetLocalPosition(p);
  };
  placeAt(0.81f * bridge.localLength);
  bridge.RollOnce(false);
  Frames(12, kStep);
  EXPECT_FLOAT_EQ(PushZ(bridge), 0.81f * bridge.localLength);
  placeAt(-0.01f);
  bridge.RollOnce(true);
  Frames(12, kStep);
  EXPECT_FLOAT_EQ(PushZ(bridge), -0.01f);
  placeAt(0);
  bridge.RollOnce(false);
  Frames(12, kStep);
  EXPECT_NEAR(PushZ(bridge), -0.1f * bridge.localLength / kBridgeScale, 1e-3f);
}

TEST_F(BridgeTest, ThePushObjectRolledOutOfTheDeckPushesTheIntakeAsFarForward) {
  tuning().blockerPusherDropPeriod = 1000;
  Bridge& bridge = BridgeOf();
  engine::Transform& intake = bridge.previousFloorDropDetector->transform();
  const engine::Vector3 home = intake.localPosition();
  struct Case {
    float pushZ;
    float intakeShift;
  };
  // Back on the deck the intake is where it was placed.
  const Case cases[] = {{0.3f, 0}, {0, 0}, {-0.2f, 0.2f}, {-0.35f, 0.35f}, {0.1f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pushZ);
    engine::Vector3 p = bridge.pushObject->localPosition();
    p.z = c.pushZ;
    bridge.pushObject->SetLocalPosition(p);
    Frame(kStep);
    EXPECT_NEAR(intake.localPosition().z, home.z - c.intakeShift, 1e-5f);
    EXPECT_FLOAT_EQ(intake.localPosition().x, home.x);
  }
}

TEST_F(BridgeTest, OpeningRollsOverCrushesRowByRowFlattensAndPopsThePushers) {
  tuning().blockerPusherDropPeriod = 0.05f;
  Bridge& bridge = BridgeOf();
  Contest(bridge);
  Frames(100, kStep);
  std::vector<engine::Handle<engine::GameObject>> blockers;
  for (const auto& blocker : bridge.blockerHumans) blockers.emplace_back(&blocker->gameObject());
  // Handles rather than pointers, because popping destroys the models while the test still holds
  // them; a handle then tests false.
  std::vector<engine::Handle<ModelController>> pushers;
  for (int i = 0; i < 4; ++i) {
    Follower& joining = Joining();
    pushers.emplace_back(joining.modelController);
    bridge.AddPusher(joining);
  }
  Frames(75, kStep);
  ASSERT_TRUE(bridge.isOpen());
  EXPECT_FALSE(bridge.previousFloorDropDetector->enabled());
  EXPECT_FALSE(bridge.remainingText->enabled());
  const auto crushed = Traced("crushed");
  ASSERT_EQ(crushed.size(), 4u);
  // The delay is 0.2 s per row, counted from one: index 2 closes the first row at 0.2, index 3
  // opens the second at 0.4. All four are traced at the opening, ahead of the crushing itself.
  EXPECT_NEAR(crushed[2].value("delay", 0.0), 0.2, 1e-6);
  EXPECT_NEAR(crushed[3].value("delay", 0.0), 0.4, 1e-6) << "the second row later";
  Frames(15, kStep);
  EXPECT_LT(blockers[0]->transform().localScale().x, 0.2f) << "the nearest row goes first";
  EXPECT_GT(blockers[3]->transform().localScale().x, 0.3f);

  Frames(60, kStep);
  EXPECT_NEAR(PushZ(bridge), bridge.localLength, 1e-3f);
  const engine::Vector3 flat = bridge.pushObjectModel->eulerAngles();
  EXPECT_NEAR(flat.x, 90, 0.5f);
  const engine::Transform* home = team_->leader->transform().parent();
  for (const auto& pusher : pushers) {
    EXPECT_EQ(pusher->transform().parent(), home) << "released to the team";
    EXPECT_FALSE(pusher->animator->GetBool("isPushing"));
  }
  EXPECT_TRUE(bridge.feedback->activeSelf()) << "the player's bridge shows its feedback";
  EXPECT_EQ(Traced("sound", "clip", "roll").size(), 1u) << "the push sound as it rolls over";
  EXPECT_EQ(Traced("sound", "clip", "openGate").size(), 1u);

  Frames(20, kStep);
  EXPECT_NEAR(bridge.pushObject->localScale().y, 0.1f, 1e-3f);
  // As a trigger the flattened object no longer stops anyone crossing the deck.
  EXPECT_TRUE(bridge.pushObjectModel->gameObject().GetComponent<engine::Collider>()->isTrigger());
  Frames(10, kStep);
  for (const auto& pusher : pushers) EXPECT_FALSE(pusher) << "popped: the model goes, the body stays hidden";
  EXPECT_EQ(bridge.humanCount(), 4) << "the lists keep counting the popped pushers";
}

TEST_F(BridgeTest, OnlyItsOwnLeaderPassesTheGate) {
  BuildHub();
  Match().currentLevel = 3;
  stage_ = &BuildStage({FloorPlan{0, 0, {}}, FloorPlan{1, 4.2f, {}}});
  Team& own = BuildTeam(0, {0, 0, 2});
  Team& other = BuildTeam(1, {8, 0, 2});
  Bridge& bridge = PlaceBridge(*stage_, 0, 0, kNearEnd);
  // One frame without Play is enough for the gate to know its own leader.
  Frame(kStep);
  auto capsule = [](Team& team) -> engine::Collider* {
    const Leader* leader = team.leader.Get();
    // Null when the team has no leader, which the ASSERT below catches before the colliders are
    // dereferenced.
    return leader ? leader->modelController->movementCapsule->gameObject().GetComponent<engine::Collider>() : nullptr;
  };
  ASSERT_TRUE(capsule(own) && capsule(other));
  EXPECT_TRUE(engine::Physics::IsIgnoringCollision(*capsule(own), *bridge.gandalf));
  EXPECT_FALSE(engine::Physics::IsIgnoringCollision(*capsule(other), *bridge.gandalf));
}

TEST_F(BridgeTest, OpeningLetsItsOwnCrowdThroughTheGateAndNoOtherTeams) {
  // Held at the gate, a crowd pressing after its leader on the deck pinned other leaders
  // standing in the lane's mouth against the gate.
  tuning().blockerPusherDropPeriod = 0.05f;
  Bridge& bridge = BridgeOf(0);
  Team& other = BuildTeam(1, {8, 0, 2});
  // Humans from Joining stand outside the team's object and are not in its followers, so each team
  // needs a spawned one to try at the gate.
  team_->SpawnFollower();
  other.SpawnFollower();
  Frame(kStep);
  ASSERT_EQ(team_->noOfFollowers(), 1);
  ASSERT_EQ(other.noOfFollowers(), 1);
  auto passes = [&bridge](const Team& team) {
    const auto colliders = team.followers.front()->gameObject().GetComponentsInChildren<engine::Collider>(true);
    // all_of holds for an empty range, so a follower without colliders has to be ruled out first.
    // Inactive colliders are included and every one must ignore the gate.
    return !colliders.empty() && std::all_of(colliders.begin(), colliders.end(), [&bridge](engine::Collider* part) {
      return engine::Physics::IsIgnoringCollision(*part, *bridge.gandalf);
    });
  };

  Contest(bridge);
  Frames(100, kStep);
  for (int i = 0; i < 4; ++i) bridge.AddPusher(Joining());
  Frames(75, kStep);
  ASSERT_TRUE(bridge.isOpen());
  EXPECT_TRUE(passes(*team_));
  EXPECT_FALSE(passes(other));
}

TEST_F(BridgeTest, ALevelWithoutItsTeamSwitchesItOffAndLeavesTheGateClosingTheLane) {
  Bridge& bridge = BridgeOf(1);
  EXPECT_FALSE(bridge.gameObject().activeSelf());
  ASSERT_TRUE(bridge.gandalf);
  // The gate is moved out of the bridge, since as its child it would go inactive with it and leave
  // the lane open.
  EXPECT_EQ(bridge.gandalf->transform().parent(), nullptr);
  EXPECT_TRUE(bridge.gandalf->gameObject().activeInHierarchy());
  EXPECT_TRUE(bridge.gandalf->enabled());
  EXPECT_FLOAT_EQ(bridge.length, 14) << "it is still sized for the floor manager";
}

}  // namespace
}  // namespace game
