/*
 * Checks which trigger and collision calls physics delivers, to whom, how often and in what order.
 * A typical test builds colliders and bodies, runs a counted number of steps and compares the
 * lines that ContactLog components have appended to one shared list. Later groups vary what
 * decides a contact: layers, ignored pairs, and colliders or objects that are switched off or
 * destroyed. The last group lets a Mutator change the scene from inside a contact call and counts
 * which calls still arrive. Tests clear the list between phases when only the later calls matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "physics/physics_fixture.h"
#include "platform/base/debug_log.h"
#include "platform/data/project_settings.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "temp_folder.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using Lines = std::vector<std::string>;

class ContactEventsTest : public PhysicsTest {
 protected:
  // The logs of all objects in a test append here, so calls on different objects stay in the order
  // they were made. They hold a plain pointer to this member, so it is cleared in place between
  // phases.
  Lines lines;

  void Log(GameObject& o) { o.AddComponent<ContactLog>()->lines = &lines; }

  // The box gets no Rigidbody, so it is static and needs a moving body to set it off.
  BoxCollider& Trigger(const std::string& name, Vector3 position, Vector3 size) {
    BoxCollider& box = StaticBox(name, position, size);
    box.SetTrigger(true);
    Log(box.gameObject());
    return box;
  }

  // A weightless ball that keeps the velocity it is given.
  Rigidbody& Ball(const std::string& name, Vector3 position) {
    // With radius 0.5 and no gravity, positions follow from speed and step count alone.
    Rigidbody& body = SphereBody(name, position, 0.5f);
    body.SetUseGravity(false);
    Log(body.gameObject());
    return body;
  }

  // Compares whole lines, and counts from the last time the list was cleared.
  size_t CountOf(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
};

TEST_F(ContactEventsTest, BallPassingThroughATriggerEntersOnceAndExitsOnce) {
  Trigger("Gate", {0, 0, 0}, {2, 2, 2});
  Rigidbody& ball = Ball("Ball", {-3, 0, 0});
  // At 0.1 per step the ball reaches x = -3 + 1.6 = -1.4 after 16 steps, with its front at -0.9
  // and the gate's face at -1. Forty more steps take it to 2.6, where its back at 2.1 is clear of
  // the far face at 1.
  ball.SetVelocity({5, 0, 0});
  Steps(16);  // the ball's front is just inside the gate
  EXPECT_EQ(lines, (Lines{"Gate:trigger-enter:Ball", "Ball:trigger-enter:Gate"}));
  lines.clear();
  Steps(40);
  EXPECT_EQ(lines, (Lines{"Gate:trigger-exit:Ball", "Ball:trigger-exit:Gate"}));
}

TEST_F(ContactEventsTest, ExitsOfAStepAreDeliveredBeforeItsEnters) {
  Trigger("Near", {0, 0, 0}, {2, 2, 2});
  Trigger("Far", {10, 0, 0}, {2, 2, 2});
  Rigidbody& ball = Ball("Ball", {0, 0, 0});
  Steps(1);
  lines.clear();
  // The jump ends one overlap and starts another within a single step, so the order of the two
  // kinds of call shows.
  ball.SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(lines, (Lines{"Near:trigger-exit:Ball", "Ball:trigger-exit:Near", "Far:trigger-enter:Ball",
                          "Ball:trigger-enter:Far"}));
}

TEST_F(ContactEventsTest, BodyRestingOnTheFloorCollidesOnceUntilItLeaves) {
  Log(Floor().gameObject());
  Rigidbody& ball = SphereBody("Ball", {0, 2, 0});
  Log(ball.gameObject());
  // The ball drops 1.5 onto the floor's top at y = 0 in about 0.55 s and lies there for the rest
  // of the two seconds. A lasting contact must not report entering again.
  Steps(100);
  EXPECT_EQ(lines, (Lines{"Floor:collision-enter:Ball", "Ball:collision-enter:Floor"}));
  ball.SetPosition({0, 3, 0});
  Steps(100);
  // The list was not cleared, so 2 means one landing from each drop.
  EXPECT_EQ(CountOf("Ball:collision-enter:Floor"), 2u);
}

TEST_F(ContactEventsTest, TriggersOnStaticObjectsDoNotTriggerEachOther) {
  Trigger("A", {0, 0, 0}, {2, 2, 2});
  Trigger("B", {0.5f, 0, 0}, {2, 2, 2});
  // The wall keeps no log, but A and B would each write a line if it set them off.
  StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
  Steps(3);
  EXPECT_TRUE(lines.empty());
}

// Remembers the last collision it was told about.
class CollisionCatcher : public engine::Component {
 public:
  // Grows by one entry per enter call, so a test can check the number of calls as well as what
  // they carried.
  std::vector<Collision> collisions;
  void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
};

TEST_F(ContactEventsTest, CollidersOnChildObjectsReportToTheChildAndToTheBodyObject) {
  GameObject& human = Object("Human", {0, 3, 0});
  // The collider sits on the child and the body on the parent, so a single contact concerns two
  // objects, and both carry a log.
  GameObject& capsuleObject = world().CreateObject("Capsule", &human.transform());
  capsuleObject.AddComponent<engine::CapsuleCollider>();
  Rigidbody& body = *human.AddComponent<Rigidbody>();
  Log(human);
  Log(capsuleObject);
  auto* humanCatcher = human.AddComponent<CollisionCatcher>();
  Trigger("Zone", {0, 0.5f, 0}, {4, 1, 4});
  Floor();
  auto* floorCatcher = world().Find("Floor")->AddComponent<CollisionCatcher>();
  Steps(100);

  // The zone hears of the contact once, under the name of the object that holds the collider. On
  // the other side the capsule and the human each get a call of their own.
  EXPECT_EQ(CountOf("Zone:trigger-enter:Capsule"), 1u);
  EXPECT_EQ(CountOf("Capsule:trigger-enter:Zone"), 1u);
  EXPECT_EQ(CountOf("Human:trigger-enter:Zone"), 1u);
  EXPECT_EQ(CountOf("Capsule:collision-enter:Floor"), 1u);
  EXPECT_EQ(CountOf("Human:collision-enter:Floor"), 1u);

  ASSERT_EQ(floorCatcher->collisions.size(), 1u);
  const Collision& seenByFloor = floorCatcher->collisions[0];
  // The collider is the child's capsule, while gameObject and transform belong to the object that
  // holds the body.
  EXPECT_EQ(seenByFloor.collider.Get(), capsuleObject.GetComponent<engine::CapsuleCollider>());
  EXPECT_EQ(seenByFloor.rigidbody.Get(), &body);
  EXPECT_EQ(seenByFloor.gameObject.Get(), &human);
  EXPECT_EQ(seenByFloor.transform(), &human.transform());
  ASSERT_EQ(seenByFloor.contacts.size(), 1u);
  // Normals point from the other collider towards the receiver; the point is on the floor's top.
  EXPECT_NEAR(seenByFloor.contacts[0].normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(seenByFloor.contacts[0].point.y, 0.0f, 0.15f);
  EXPECT_LT(seenByFloor.relativeVelocity.y, -1.0f);  // the capsule was falling onto it

  ASSERT_EQ(humanCatcher->collisions.size(), 1u);
  const Collision& seenByHuman = humanCatcher->collisions[0];
  EXPECT_EQ(seenByHuman.collider.Get(), world().Find("Floor")->GetComponent<BoxCollider>());
  // The floor has no body, so rigidbody is empty and gameObject is the collider's own object.
  EXPECT_FALSE(seenByHuman.rigidbody);
  EXPECT_EQ(seenByHuman.gameObject.Get(), world().Find("Floor"));
  EXPECT_NEAR(seenByHuman.contacts[0].normal.y, 1.0f, 1e-4f);
  // Relative velocity is the other side's velocity minus the receiver's. The floor sees the
  // capsule come down with a negative y; the falling human sees the floor come up with a positive
  // one.
  EXPECT_GT(seenByHuman.relativeVelocity.y, 1.0f);
}

// Layers -----------------------------------------------------------------------------------

struct LayerCase {
  std::string name;
  int ballLayer, otherLayer;
  bool otherIsTrigger;
  // Switched off before the objects are made. All other pairs keep the colliding state that SetUp
  // restores.
  std::vector<std::pair<int, int>> ignoredLayers;
  // For a trigger, contact means an enter call; the ball passes through it either way.
  bool expectContact;
};

class LayerMatrixTest : public ContactEventsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, PairsMeetOnlyWhereTheMatrixAllows) {
  const LayerCase& c = GetParam();
  for (auto [a, b] : c.ignoredLayers) engine::Physics::SetLayerCollision(a, b, false);
  BoxCollider& box = StaticBox("Box", {0, 0, 0}, {2, 1, 2});
  box.gameObject().SetLayer(c.otherLayer);
  box.SetTrigger(c.otherIsTrigger);
  Rigidbody& ball = Ball("Ball", {0, 2, 0});
  ball.gameObject().SetLayer(c.ballLayer);
  ball.SetVelocity({0, -3, 0});
  Steps(60);
  // A free ball would get from y = 2 to 2 - 3 * 1.2 = -1.6. One stopped by the box rests at about
  // 1.0, the box's top at 0.5 plus the radius, so 0.9 tells the two apart.
  const bool stopped = ball.position().y > 0.9f;
  EXPECT_EQ(stopped, c.expectContact && !c.otherIsTrigger);
  EXPECT_EQ(CountOf(c.otherIsTrigger ? "Ball:trigger-enter:Box" : "Ball:collision-enter:Box"),
            c.expectContact ? 1u : 0u);
}

// Where the ignored pair is {8, 6}, it does not match the objects' layers 8 and 7, which shows
// that ignoring one pair leaves the others alone.
INSTANTIATE_TEST_SUITE_P(
    Matrix, LayerMatrixTest,
    ::testing::Values(LayerCase{"EverythingCollidesByDefault", 8, 0, false, {}, true},
                      LayerCase{"IgnoredPairPassesThrough", 8, 7, false, {{8, 7}}, false},
                      LayerCase{"IgnoringIsSymmetric", 8, 7, false, {{7, 8}}, false},
                      LayerCase{"OtherPairsStillCollide", 8, 7, false, {{8, 6}}, true},
                      LayerCase{"LayerWithItself", 20, 20, false, {{20, 20}}, false},
                      LayerCase{"TriggersObeyTheMatrix", 8, 7, true, {{8, 7}}, false},
                      LayerCase{"TriggerOnAllowedLayer", 8, 7, true, {{8, 6}}, true}),
    [](const auto& info) { return info.param.name; });

// Physics keeps each collider's layer at hand, so a layer changed while the game runs (a
// human stepping onto a bridge) must reach it at once, in both directions.
TEST_F(ContactEventsTest, ALayerChangedInFlightDecidesTheNextContacts) {
  engine::Physics::SetLayerCollision(8, 7, false);
  StaticBox("Box", {0, 0, 0}, {2, 1, 2}).gameObject().SetLayer(7);
  Rigidbody& passing = Ball("Passing", {0, 2, 0});
  passing.gameObject().SetLayer(6);
  passing.SetVelocity({0, -3, 0});
  Rigidbody& stopped = Ball("Stopped", {5, 2, 0});
  StaticBox("Other box", {5, 0, 0}, {2, 1, 2}).gameObject().SetLayer(7);
  stopped.gameObject().SetLayer(8);
  stopped.SetVelocity({0, -3, 0});
  // Both balls are now at y = 2 - 3 * 0.2 = 1.4, their lowest points 0.4 above the boxes' tops.
  // Neither has touched anything when the layers change, and the names tell how each should end.
  Steps(10);
  passing.gameObject().SetLayer(8);
  stopped.gameObject().SetLayer(6);
  Steps(60);
  EXPECT_LT(passing.position().y, 0.0f) << "a ball moved onto an ignored layer still hit the box";
  EXPECT_GT(stopped.position().y, 0.9f) << "a ball moved off an ignored layer fell through the box";
}

TEST_F(ContactEventsTest, LayerNumbersOutsideTheRangeAreRefusedWithOneLine) {
  engine::Debug::ScopedLogCapture log;
  // The second layer is valid in both calls, so the test also checks that layer 0's own entry is
  // left as it was.
  engine::Physics::SetLayerCollision(32, 0, false);
  engine::Physics::SetLayerCollision(-1, 0, false);
  EXPECT_EQ(log.Count(engine::Debug::Level::Error), 2u);
  EXPECT_TRUE(engine::Physics::LayersCollide(0, 0));
}

TEST_F(ContactEventsTest, InstallingTakesTheMatrixFromProjectSettings) {
  const TempFolder folder;
  const std::filesystem::path file = folder.Write("project.json",
      R"({"layers": {"0": "Default", "6": "OnPlatform", "8": "Human", "20": "Follower0"},
          "collisionMatrix": {"ignore": [["Human", "Follower0"], ["OnPlatform", "OnPlatform"]]}})");
  ASSERT_EQ(engine::ProjectSettings::Load(file.string()), std::nullopt);
  // SetUp installed physics before this file was loaded. Installing is what reads the matrix, so
  // it has to be done again.
  engine::InstallPhysics(world());
  const bool humanFollower = engine::Physics::LayersCollide(8, 20);
  const bool followerHuman = engine::Physics::LayersCollide(20, 8);
  const bool platformPlatform = engine::Physics::LayersCollide(6, 6);
  const bool humanPlatform = engine::Physics::LayersCollide(8, 6);
  // Project settings are shared by the whole process, so the default file is loaded again before
  // the checks. The answers are already in local variables by then.
  ASSERT_EQ(engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json"),
            std::nullopt);
  EXPECT_FALSE(humanFollower);
  EXPECT_FALSE(followerHuman);
  EXPECT_FALSE(platformPlatform);
  EXPECT_TRUE(humanPlatform);
}

// Ignored pairs ----------------------------------------------------------------------------

TEST_F(ContactEventsTest, OnlyTheLeaderWhosePairIsIgnoredPassesTheBarrier) {
  Floor();
  BoxCollider& barrier = StaticBox("Barrier", {0, 1, 0}, {6, 2, 0.5f});
  Rigidbody* leaders[2];
  for (int team = 0; team < 2; ++team) {
    // The movement capsule sits on a child, as on the humans.
    GameObject& root = Object("Leader" + std::to_string(team), {team * 3.0f - 1.5f, 0, -2});
    GameObject& capsule = world().CreateObject("Capsule", &root.transform());
    capsule.transform().SetLocalPosition({0, 1, 0});
    capsule.AddComponent<engine::CapsuleCollider>();
    leaders[team] = root.AddComponent<Rigidbody>();
    leaders[team]->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    root.AddComponent<Steer>()->velocity = {0, 0, 3};
  }
  // Ignoring works on a pair of colliders, not of objects, so the capsule has to be fetched from
  // the child.
  Collider& ownCapsule = *world().Find("Leader0")->GetComponentInChildren<engine::CapsuleCollider>();
  engine::Physics::IgnoreCollision(ownCapsule, barrier);
  // Asks with the arguments swapped, since the order of a pair must not matter.
  EXPECT_TRUE(engine::Physics::IsIgnoringCollision(barrier, ownCapsule));
  // In two seconds at speed 3 a leader with a free path gets from z = -2 to 4. The other is held
  // at the barrier's near face, z = -0.25, which keeps its centre short of -0.6.
  Steps(100);
  EXPECT_GT(leaders[0]->position().z, 2.0f);
  EXPECT_LT(leaders[1]->position().z, -0.6f);
}

TEST_F(ContactEventsTest, IgnoringCanBeUndoneAndEndsWithEitherCollider) {
  BoxCollider& wall = StaticBox("Wall", {0, 0, 0}, {1, 4, 4});
  Rigidbody& ball = Ball("Ball", {-2, 0, 0});
  Collider& ballCollider = *ball.GetComponent<Collider>();
  engine::Physics::IgnoreCollision(ballCollider, wall);
  engine::Physics::IgnoreCollision(ballCollider, wall, false);
  EXPECT_FALSE(engine::Physics::IsIgnoringCollision(ballCollider, wall));
  ball.SetVelocity({4, 0, 0});
  Steps(50);
  // The wall's face is at x = -0.5, so a blocked ball rests at about -1.0. Without the wall it
  // would have reached 2.
  EXPECT_LT(ball.position().x, -0.9f);

  engine::Physics::IgnoreCollision(ballCollider, wall);
  world().DestroyImmediate(wall.gameObject());
  BoxCollider& newWall = StaticBox("Wall2", {0, 0, 0}, {1, 4, 4});
  // A new collider may end up in the memory of the destroyed one, and must not inherit its ignored
  // pair.
  EXPECT_FALSE(engine::Physics::IsIgnoringCollision(ballCollider, newWall));
  ball.SetPosition({-2, 0, 0});
  ball.SetVelocity({4, 0, 0});
  Steps(50);
  EXPECT_LT(ball.position().x, -0.9f);
}

TEST_F(ContactEventsTest, IgnoringAPairInsideATriggerEndsItWithoutAnExit) {
  BoxCollider& zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
  Rigidbody& ball = Ball("Ball", {0, 0, 0});
  Steps(1);
  EXPECT_EQ(CountOf("Zone:trigger-enter:Ball"), 1u);
  engine::Physics::IgnoreCollision(*ball.GetComponent<Collider>(), zone);
  ball.SetPosition({10, 0, 0});
  Steps(5);
  // These are the two enter lines of the first step. The ball has left the zone since, but the
  // pair ended when it was ignored, so neither side reports an exit.
  EXPECT_EQ(lines.size(), 2u);
}

// Switching off and destroying ---------------------------------------------------------

TEST_F(ContactEventsTest, ColliderSwitchedOffInsideATriggerLeavesWithoutExitAndEntersAgainWhenBack) {
  Trigger("Zone", {0, 0, 0}, {2, 2, 2});
  Rigidbody& ball = Ball("Ball", {0, 0, 0});
  Steps(1);
  lines.clear();
  // Switching off drops the pair silently, so a component that counts visitors cannot expect one
  // exit for each enter.
  ball.GetComponent<Collider>()->SetEnabled(false);
  Steps(3);
  EXPECT_TRUE(lines.empty());
  ball.GetComponent<Collider>()->SetEnabled(true);
  // Nothing has moved, yet the overlap counts as new because the old pair was dropped.
  Steps(1);
  EXPECT_EQ(lines, (Lines{"Zone:trigger-enter:Ball", "Ball:trigger-enter:Zone"}));
}

TEST_F(ContactEventsTest, ObjectSwitchedOffOrDestroyedInsideATriggerLeavesWithoutExit) {
  // Wide enough to hold both balls. They stand 2 apart with radius 0.5, so they do not touch each
  // other and add no lines.
  Trigger("Zone", {0, 0, 0}, {4, 2, 2});
  Rigidbody& left = Ball("Left", {-1, 0, 0});
  Rigidbody& right = Ball("Right", {1, 0, 0});
  Steps(1);
  lines.clear();
  left.gameObject().SetActive(false);
  world().DestroyImmediate(right.gameObject());
  Steps(3);
  EXPECT_TRUE(lines.empty());
}

// Mutation from inside contact calls ------------------------------------------------------

enum class Action { None, DestroyOther, DestroyOtherNow, SwitchOffSelf, SwitchOffOther, SwitchOffOtherCollider, Create };
// Decides whether Self is a trigger, where the balls start and which enter call is counted.
enum class Kind { Trigger, Collision };

// Does one thing to the scene from inside every contact call it receives.
class Mutator : public engine::Component {
 public:
  Action action = Action::None;
  void OnTriggerEnter(Collider& other) override { Act(other); }
  void OnCollisionEnter(const Collision& collision) override { Act(*collision.collider); }

 private:
  // Limits Create to one object. The new object enters the trigger too, and without this flag that
  // call would make yet another.
  bool created_ = false;
  void Act(Collider& other) {
    // A collider that belongs to a body stands for the body's object, which may be a parent of its
    // own.
    GameObject& otherObject = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    switch (action) {
      case Action::None: break;
      // Destroy lets the calls already due go through, so the balls still get theirs.
      // DestroyImmediate takes effect before the ball's own call.
      case Action::DestroyOther: engine::World::Current().Destroy(otherObject); break;
      case Action::DestroyOtherNow: engine::World::Current().DestroyImmediate(otherObject); break;
      case Action::SwitchOffSelf: gameObject().SetActive(false); break;
      case Action::SwitchOffOther: otherObject.SetActive(false); break;
      case Action::SwitchOffOtherCollider: other.SetEnabled(false); break;
      case Action::Create:
        if (created_) break;
        created_ = true;
        GameObject& made = engine::World::Current().CreateObject("Made");
        made.transform().SetPosition(otherObject.transform().position());
        made.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        // Takes the list from the ContactLog beside this Mutator, so Create works only on an
        // object that has been logged.
        made.AddComponent<ContactLog>()->lines = gameObject().GetComponent<ContactLog>()->lines;
        made.AddComponent<Rigidbody>()->SetUseGravity(false);
        break;
    }
  }
};

struct MutationCase {
  std::string name;
  Kind kind;
  Action action;
  // Enter calls received by Self, and by all other objects together.
  size_t callsOnSelf, callsOnOthers;
};

class MutationTest : public ContactEventsTest, public ::testing::WithParamInterface<MutationCase> {};

TEST_P(MutationTest, ContactCallsSurviveChangesMadeInsideThem) {
  const MutationCase& c = GetParam();
  BoxCollider& self = StaticBox("Self", {0, 0, 0}, {8, 1, 2});
  self.SetTrigger(c.kind == Kind::Trigger);
  Log(self.gameObject());
  self.gameObject().AddComponent<Mutator>()->action = c.action;
  // Three balls meet it in the same step: inside the trigger, or landing on the slab.
  for (int i = 0; i < 3; ++i) {
    // The balls stand at x = -2, 0 and 2, too far apart to touch each other. For a collision they
    // start at y = 1, resting exactly on the slab's top at 0.5, and a small downward speed makes
    // all three land in the first step.
    Rigidbody& ball = Ball("Ball" + std::to_string(i), {i * 2.0f - 2, c.kind == Kind::Trigger ? 0.0f : 1.0f, 0});
    if (c.kind == Kind::Collision) ball.SetVelocity({0, -1, 0});
  }
  Steps(5);
  const std::string enter = c.kind == Kind::Trigger ? "trigger-enter" : "collision-enter";
  // Counts one kind of call only, because the object made by Create overlaps a ball and logs a
  // collision as well. Searching for "Self:" at position 0 matches the receiver and not a line
  // such as "Ball0:trigger-enter:Self".
  const auto calls = [&](bool onSelf) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return (line.rfind("Self:", 0) == 0) == onSelf && line.find(enter) != std::string::npos;
    });
  };
  EXPECT_EQ(static_cast<size_t>(calls(true)), c.callsOnSelf);
  EXPECT_EQ(static_cast<size_t>(calls(false)), c.callsOnOthers);

  // Whatever is left walks out: only pairs that are still whole may report leaving.
  lines.clear();
  for (Rigidbody* body : world().FindObjectsOfType<Rigidbody>()) body->SetPosition({0, 50, 0});
  Steps(3);
  const size_t exits = std::count_if(lines.begin(), lines.end(),
                                     [](const std::string& line) { return line.find("exit") != std::string::npos; });
  // Three whole pairs give 2 * 3 = 6 exit lines, and the created object adds a fourth pair for 8.
  // Collision cases expect 0 because ContactLog does not record collision exits.
  EXPECT_EQ(exits, c.kind == Kind::Trigger && c.action == Action::None ? 6u
                   : c.kind == Kind::Trigger && c.action == Action::Create ? 8u
                                                                           : 0u);
}

// The numbers follow from Self being called before the ball in each pair. If Self switches the
// ball off, it gets 3 calls and the balls none; if it switches itself off, the first call is also
// the last, giving 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Calls, MutationTest,
    ::testing::Values(
        MutationCase{"TriggerNothing", Kind::Trigger, Action::None, 3, 3},
        MutationCase{"TriggerDestroyOther", Kind::Trigger, Action::DestroyOther, 3, 3},
        MutationCase{"TriggerDestroyOtherNow", Kind::Trigger, Action::DestroyOtherNow, 3, 0},
        MutationCase{"TriggerSwitchOffSelf", Kind::Trigger, Action::SwitchOffSelf, 1, 0},
        MutationCase{"TriggerSwitchOffOther", Kind::Trigger, Action::SwitchOffOther, 3, 0},
        MutationCase{"TriggerSwitchOffOtherCollider", Kind::Trigger, Action::SwitchOffOtherCollider, 3, 0},
        MutationCase{"TriggerCreate", Kind::Trigger, Action::Create, 4, 4},
        MutationCase{"CollisionNothing", Kind::Collision, Action::None, 3, 3},
        MutationCase{"CollisionDestroyOther", Kind::Collision, Action::DestroyOther, 3, 3},
        MutationCase{"CollisionDestroyOtherNow", Kind::Collision, Action::DestroyOtherNow, 3, 0},
        MutationCase{"CollisionSwitchOffSelf", Kind::Collision, Action::SwitchOffSelf, 1, 0},
        MutationCase{"CollisionSwitchOffOther", Kind::Collision, Action::SwitchOffOther, 3, 0},
        MutationCase{"CollisionSwitchOffOtherCollider", Kind::Collision, Action::SwitchOffOtherCollider, 3, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
