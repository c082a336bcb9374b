/*
 * Checks how bodies move and rest: falling, frozen axes, kinematic pushing, shared momentum,
 * ramps, refused values, repeatable runs and moves made through the transform. Tests place bodies
 * with the PhysicsTest factories, run a counted number of steps and compare the result with
 * positions worked out from sizes and speeds. MovePosition and MoveRotation only set a target that
 * the next step carries out, so they are called before Steps. Where a body has to keep walking, a
 * Steer component renews its velocity at every step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics/physics_fixture.h"
#include "platform/base/debug_log.h"
#include "platform/scene/transform.h"

namespace {

using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallingBodiesComeToRestOnTheFloorWithoutSinking) {
  Floor();
  Rigidbody& sphere = SphereBody("Ball", {0, 3, 0}, 0.5f);
  Rigidbody& capsule = CapsuleBody("Human", {2, 2, 0});
  Steps(150);
  // At rest the ball's centre is one radius above the floor and the capsule's is half its height
  // of 2. The tolerance of 0.02 is the sinking allowed.
  EXPECT_NEAR(sphere.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(capsule.position().y, 1.0f, 0.02f);
  EXPECT_NEAR(sphere.velocity().magnitude(), 0.0f, 0.05f);
  EXPECT_NEAR(sphere.position().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, CollidersOnChildObjectsMoveWithTheirBody) {
  Floor();
  engine::GameObject& root = Object("Human", {0, 3, 0});
  engine::GameObject& capsuleObject = world().CreateObject("Capsule", &root.transform());
  capsuleObject.transform().SetLocalPosition({0, 1, 0});
  capsuleObject.AddComponent<engine::CapsuleCollider>();
  Rigidbody& body = *root.AddComponent<Rigidbody>();
  Steps(150);
  // The capsule's bottom sits one unit below its centre, which is one unit above the root.
  EXPECT_NEAR(body.position().y, 0.0f, 0.02f);
  // The collider was added before its parent had a body, and must still end up attached to it.
  EXPECT_EQ(capsuleObject.GetComponent<engine::CapsuleCollider>()->attachedRigidbody(), &body);
}

// A capsule on its object's origin is placed by its world position alone, one off it by
// its whole matrix; either way it must sit where its transform puts its centre, under a
// turned, scaled and moved parent, and on a world axis too (a zero coordinate).
TEST_F(RigidbodyTest, CapsulesSitWhereTheirTransformPutsTheirCentre) {
  const struct {
    const char* name;
    Vector3 parentPosition;
    Vector3 localPosition;
    Vector3 center;
  } cases[] = {
      {"on its object's origin", {3, 1, -2}, {0.5f, 0.25f, 1}, {0, 0, 0}},
      {"off its object's origin", {3, 1, -2}, {0.5f, 0.25f, 1}, {0.2f, 0.4f, 0}},
      {"on a world axis", {0, 1, -2}, {0, 0.25f, 1}, {0, 0, 0}},
  };
  engine::GameObject& parent = Object("Parent", {});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  for (const auto& c : cases) {
    parent.transform().SetPosition(c.parentPosition);
    engine::GameObject& o = world().CreateObject(c.name, &parent.transform());
    o.transform().SetLocalPosition(c.localPosition);
    auto* capsule = o.AddComponent<engine::CapsuleCollider>();
    // The height is twice the radius, which leaves no straight part, so the parent's turn cannot
    // change the shape that the probes expect.
    capsule->SetRadius(0.1f);
    capsule->SetHeight(0.2f);
    capsule->SetCenter(c.center);
    const Vector3 centre = o.transform().TransformPoint(c.center);
    // The capsule is a ball of radius 0.2 after the parent's scale.
    const auto found = [&](Vector3 at) {
      const auto hits = engine::Physics::OverlapSphere(at, 0.01f);
      return std::find(hits.begin(), hits.end(), capsule) != hits.end();
    };
    // Each probe is a ball of radius 0.01. At 0.18 from the centre it lies inside the 0.2 radius;
    // at 0.25 its nearest point is still 0.24 away and must miss.
    EXPECT_TRUE(found(centre + Vector3{0.18f, 0, 0})) << c.name;
    EXPECT_TRUE(found(centre - Vector3{0, 0.18f, 0})) << c.name;
    EXPECT_FALSE(found(centre + Vector3{0, 0, 0.25f})) << c.name;
    EXPECT_FALSE(found(centre - Vector3{0.25f, 0, 0})) << c.name;
    world().DestroyImmediate(o);
  }
}

struct ConstraintCase {
  std::string name;
  RigidbodyConstraints constraints;
  // The body is spun about y only, so turns tells whether that one axis is free.
  bool movesX, movesY, movesZ, turns;
};

class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintTest, FrozenAxesNeitherMoveNorTurn) {
  const ConstraintCase& c = GetParam();
  Rigidbody& body = SphereBody("Body", {0, 5, 0});
  // Steering upwards as well outweighs gravity: a step takes about 0.2 off the speed of 1 before
  // it is set again. In 0.4 s a free axis therefore moves well over the 0.1 checked below.
  body.gameObject().AddComponent<Steer>()->velocity = {1, 1, 1};
  body.SetConstraints(c.constraints);
  body.SetAngularVelocity({0, 2, 0});
  const Vector3 start = body.position();
  const Quaternion startRotation = body.rotation();
  Steps(20);
  const Vector3 moved = body.position() - start;
  EXPECT_EQ(std::fabs(moved.x) > 0.1f, c.movesX);
  EXPECT_EQ(std::fabs(moved.y) > 0.1f, c.movesY);
  EXPECT_EQ(std::fabs(moved.z) > 0.1f, c.movesZ);
  EXPECT_EQ(Quaternion::Angle(startRotation, body.rotation()) > 1.0f, c.turns);
  if (!c.movesY) {
    // Steer writes a y speed of 1 before every step, so an exact zero shows that the constraint
    // removes it again.
    EXPECT_EQ(body.velocity().y, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ConstraintTest,
    ::testing::Values(
        ConstraintCase{"None", RigidbodyConstraints::None, true, true, true, true},
        ConstraintCase{"Rotation", RigidbodyConstraints::FreezeRotation, true, true, true, false},
        ConstraintCase{"RotationAndVerticalPosition",
                       RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY, true, false, true,
                       false},
        ConstraintCase{"Everything", RigidbodyConstraints::FreezeAll, false, false, false, false},
        ConstraintCase{"PositionXOnly", RigidbodyConstraints::FreezePositionX, false, true, true, true},
        ConstraintCase{"RotationYOnly", RigidbodyConstraints::FreezeRotationY, true, true, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(RigidbodyTest, KinematicBodyPushesDynamicOnesAndIsNotPushedBack) {
  Floor();
  Rigidbody& pusher = CapsuleBody("Pusher", {0, 0, 0});
  pusher.SetKinematic(true);
  Rigidbody& pushed = CapsuleBody("Pushed", {1.2f, 0, 0});
  pushed.SetConstraints(RigidbodyConstraints::FreezeRotation);
  // Targets are absolute and taken up one per step: 0.04, 0.08 and so on up to 2.0. Their y of 1
  // is the height at which CapsuleBody placed the centre.
  for (int i = 1; i <= 50; ++i) {
    pusher.MovePosition({0.04f * i, 1, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher.position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(pusher.position().y, 1.0f, 1e-4f);
  // Two radii of 0.5 keep the centres 1.0 apart; the check allows an overlap of 0.02.
  EXPECT_GE(pushed.position().x - pusher.position().x, 0.98f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreGravityAndVelocity) {
  Rigidbody& body = SphereBody("Kinematic", {0, 5, 0});
  body.SetKinematic(true);
  body.SetVelocity({3, 0, 0});
  Steps(20);
  EXPECT_EQ(body.position(), (Vector3{0, 5, 0}));
}

TEST_F(RigidbodyTest, DynamicBodiesShareMomentumByMass) {
  // Without gravity the two balls stay on one line and only their contact changes their speed.
  engine::Physics::SetGravity({0, 0, 0});
  Rigidbody& light = SphereBody("Light", {-2, 0, 0});
  Rigidbody& heavy = SphereBody("Heavy", {2, 0, 0});
  heavy.SetMass(4);
  light.SetVelocity({4, 0, 0});
  heavy.SetVelocity({-1, 0, 0});
  // The gap between the surfaces is 3 and closes at speed 5, so they meet after 0.6 s, halfway
  // through the run.
  Steps(60);
  // Contacts remove the approaching speed only, so both end at the common velocity.
  const float shared = (1 * 4.0f + 4 * -1.0f) / 5;
  // The lighter ball has the default mass of 1, so the momenta 4 and -4 cancel and both should
  // come to a stop.
  EXPECT_NEAR(light.velocity().x, shared, 1e-3f);
  EXPECT_NEAR(heavy.velocity().x, shared, 1e-3f);
  EXPECT_GE(heavy.position().x - light.position().x, 0.98f);
}

class RampTest : public PhysicsTest, public ::testing::WithParamInterface<float> {
 protected:
  // A ramp rising along +z from the floor at z = 0, and a capsule steered into it.
  Rigidbody& BuildRamp(float degrees) {
    Floor();
    const float length = 12;
    const float radians = degrees * 3.14159265f / 180;
    // Starts at the middle of the top face, half the length up the slope from the origin, and goes
    // half the thickness of 1 back along the normal. The top face then begins exactly at y = 0, z
    // = 0. For 30 degrees the centre is at y = 3 - 0.43 = 2.57 and z = 5.20 + 0.25 = 5.45.
    const Vector3 centre{0, std::sin(radians) * length / 2 - std::cos(radians) * 0.5f,
                         std::cos(radians) * length / 2 + std::sin(radians) * 0.5f};
    StaticBox("Ramp", centre, {6, 1, length}, {-degrees, 0, 0});
    Rigidbody& body = CapsuleBody("Walker", {0, 0, -2});
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    return body;
  }
};

TEST_P(RampTest, UprightCapsuleWalksUpAndStandsOnIt) {
  const float degrees = GetParam();
  Rigidbody& body = BuildRamp(degrees);
  auto* steer = body.gameObject().AddComponent<Steer>();
  steer->velocity = {0, 0, 4};
  Steps(150);
  const Vector3 p = body.position();
  // The top face passes through the origin, so its height under the body is the slope times z: at
  // 30 degrees and z = 3 it is 1.73.
  const float surface = std::tan(degrees * 3.14159265f / 180) * p.z;
  EXPECT_GT(p.z, 3.0f);
  // The capsule's lowest point rests on the slope: its centre is one radius off the surface
  // along the normal, plus the straight part.
  const float expected = surface + 0.5f / std::cos(degrees * 3.14159265f / 180) + 0.5f;
  // At 30 degrees the centre belongs 0.5 / 0.866 + 0.5 = 1.08 above the surface straight below it.
  EXPECT_NEAR(p.y, expected, 0.08f);

  // Left on, Steer would write its velocity of zero at every step and hide a slide. Switched off,
  // the body has to stay on the slope by itself, and the five steps let it settle before its place
  // is noted.
  steer->SetEnabled(false);
  steer->velocity = {};
  body.SetVelocity({});
  Steps(5);
  const Vector3 standing = body.position();
  Steps(50);
  EXPECT_NEAR(Vector3::Distance(body.position(), standing), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Slopes, RampTest, ::testing::Values(10.0f, 20.0f, 30.0f));

// A plain TEST_F has no parameter to read, which is why BuildRamp takes the angle as an argument.
TEST_F(RampTest, CapsuleWithFrozenHeightIsStoppedByTheRamp) {
  Rigidbody& body = BuildRamp(30);
  body.SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
  body.SetPosition({0, 1.0f, -2});
  body.gameObject().AddComponent<Steer>()->velocity = {0, 0, 4};
  Steps(100);
  EXPECT_EQ(body.position().y, 1.0f);
  // With its centre held at y = 1 the capsule meets the slope where 0.577 * z + 1.077 = 1, at
  // about z = -0.13. Unstopped, it would have walked 8 units to z = 6.
  EXPECT_LT(body.position().z, 1.0f);
  EXPECT_GT(body.position().z, -1.0f);
}

TEST_F(RigidbodyTest, BadValuesAreRefusedWithOneLineEach) {
  Rigidbody& body = SphereBody("Body", {0, 1, 0});
  body.SetVelocity({1, 0, 0});
  auto* box = Object("Box", {5, 0, 0}).AddComponent<engine::BoxCollider>();
  const float nan = std::nanf("");
  engine::Debug::ScopedLogCapture log;
  body.SetVelocity({nan, 0, 0});
  body.SetPosition({0, nan, 0});
  body.MovePosition({0, 0, INFINITY});
  body.SetMass(0);
  body.SetMass(-1);
  box->SetSize({1, 0, 1});
  box->SetSize({1, -2, 1});
  box->gameObject().GetComponent<engine::BoxCollider>()->SetCenter({nan, 0, 0});
  // One line for each of the eight calls above: three values that are not finite on the body, two
  // masses that are not positive, two sizes with a side that is not positive, and one centre that
  // is not finite.
  EXPECT_EQ(log.Count(engine::Debug::Level::Error), 8u);
  // A refused call leaves the earlier value in place, here the velocity set before the log started
  // and the default mass and size.
  EXPECT_EQ(body.velocity(), (Vector3{1, 0, 0}));
  EXPECT_EQ(body.mass(), 1.0f);
  EXPECT_EQ(box->size(), Vector3::one());
  Steps(3);
  EXPECT_TRUE(std::isfinite(body.position().x) && std::isfinite(body.position().y));
}

TEST_F(RigidbodyTest, NonFinitePoseOfOneBodyDoesNotSpreadToItsNeighbours) {
  Floor();
  Rigidbody& broken = SphereBody("Broken", {0, 0.5f, 0});
  // The centres are 0.8 apart and the radii add up to 1, so the two overlap from the start and a
  // bad pose could pass through their contact.
  Rigidbody& neighbour = SphereBody("Neighbour", {0.8f, 0.5f, 0});
  engine::Debug::ScopedLogCapture log;
  // Goes through the transform because SetPosition on the body refuses such a value.
  broken.transform().SetPosition({std::nanf(""), 0.5f, 0});
  Steps(20);
  EXPECT_EQ(log.Count(engine::Debug::Level::Error), 2u);  // the body's pose and its collider's shape, once each
  const Vector3 p = neighbour.position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
}

class DeterminismTest : public PhysicsTest {
 protected:
  static std::vector<Vector3> RunCrowd();
};

// Lays out 30 capsules in rows of six. The integer division i / 6 gives the row, so number 7
// stands at x = 1.1, z = 1.1. Gaps of 0.1 between them and a different heading for each make them
// run into one another, which is where a dependence on order would show.
std::vector<Vector3> DeterminismTest::RunCrowd() {
  std::vector<Rigidbody*> bodies;
  Floor();
  for (int i = 0; i < 30; ++i) {
    Rigidbody& body = CapsuleBody("H" + std::to_string(i), {float(i % 6) * 1.1f, 0, float(i / 6) * 1.1f});
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    body.gameObject().AddComponent<Steer>()->velocity = {std::sin(float(i)) * 3, 0, std::cos(float(i)) * 3};
    bodies.push_back(&body);
  }
  Steps(120);
  std::vector<Vector3> positions;
  for (Rigidbody* body : bodies) positions.push_back(body->position());
  return positions;
}

TEST_F(DeterminismTest, SameInputsGiveTheSameResults) {
  const std::vector<Vector3> first = RunCrowd();
  // Clears away the first crowd so that the second is built from nothing. The first result is
  // unaffected because RunCrowd returns copies of the positions.
  world().Reset();
  const std::vector<Vector3> second = RunCrowd();
  ASSERT_EQ(first.size(), second.size());
  // No tolerance is given, since a small difference would grow from contact to contact.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "body " << i;
}

}  // namespace

namespace {

using MoveTest = PhysicsTest;

TEST_F(MoveTest, MoveRotationTurnsABodyWhoseRotationIsFrozen) {
  engine::Physics::SetGravity({0, 0, 0});
  engine::Rigidbody& body = SphereBody("Follower", {0, 0, 0});
  // Freezing stops turns that come from the simulation; a turn asked for through MoveRotation must
  // still happen.
  body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);
  const engine::Quaternion facing = engine::Quaternion::Euler(0, 90, 0);
  body.MoveRotation(facing);
  EXPECT_GT(engine::Quaternion::Angle(body.rotation(), facing), 89.0f);  // not before the step
  Steps(1);
  EXPECT_LT(engine::Quaternion::Angle(body.rotation(), facing), 0.01f);
}

TEST_F(MoveTest, MovePositionPlacesADynamicBodyAtTheNextStepAndKeepsItsVelocity) {
  engine::Physics::SetGravity({0, 0, 0});
  engine::Rigidbody& body = SphereBody("Body", {0, 0, 0});
  body.SetVelocity({1, 0, 0});
  body.MovePosition({5, 0, 0});
  EXPECT_EQ(body.position(), (engine::Vector3{0, 0, 0}));
  Steps(1);
  // The step puts the body at the target and then moves it on by its velocity: 5 + 1 * 0.02 =
  // 5.02.
  EXPECT_NEAR(body.position().x, 5 + 1 * kStep, 1e-5f);
  EXPECT_EQ(body.velocity(), (engine::Vector3{1, 0, 0}));
}

TEST_F(MoveTest, FrozenBodyMovedByItsTransformStaysWhereItIsPut) {
  // Humans frozen in a tower are moved by tweens; the step must not pull them back.
  Floor();
  engine::Rigidbody& body = CapsuleBody("Stacked", {0, 0, 0});
  body.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
  for (int i = 1; i <= 10; ++i) {
    body.transform().SetPosition({0, 1 + 0.3f * i, 0});
    Steps(1);
    // Checked after every lift, because a body pulled back to its old place would show it at the
    // very next step.
    EXPECT_EQ(body.position(), (engine::Vector3{0, 1 + 0.3f * i, 0}));
  }
}

}  // namespace

namespace {

using StaticMoveTest = PhysicsTest;

TEST_F(StaticMoveTest, ColliderWithoutABodyMovedByItsTransformPushesBodiesAndTriggersFollowIt) {
  Floor();
  engine::BoxCollider& pushObject = StaticBox("PushObject", {-2, 1, 0}, {1, 2, 4});
  engine::BoxCollider& zone = StaticBox("Zone", {10, 1, 0}, {1, 2, 1});
  zone.SetTrigger(true);
  std::vector<std::string> lines;
  // Only the zone keeps a log, so a contact between it and the human makes one line, not two.
  zone.gameObject().AddComponent<ContactLog>()->lines = &lines;
  // Rigidbody needs no engine prefix here: the unnamed namespace blocks of one source file are the
  // same namespace, so the using lines at the top still apply.
  Rigidbody& human = CapsuleBody("Human", {0, 0, 0});
  human.SetConstraints(RigidbodyConstraints::FreezeRotation);
  Steps(10);
  // The box moves 0.05 per step, from x = -2 to 0. Its face reaches the human's side about
  // halfway, when the box is at x = -1.
  for (int i = 1; i <= 40; ++i) {
    pushObject.transform().SetPosition({-2 + 0.05f * i, 1, 0});
    Steps(1);
    // The human stays ahead of the box's face, give or take the solver's slop.
    EXPECT_GT(human.position().x - pushObject.transform().position().x, 0.5f + 0.5f - 0.06f) << "step " << i;
  }
  // The box's face ends at x = 0.5, which leaves a human of radius 0.5 at about 1.0.
  EXPECT_GT(human.position().x, 0.9f);
  // The trigger is brought to the human, who need not move for the enter call to come.
  zone.transform().SetPosition({human.position().x, 1, 0});
  Steps(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"Zone:trigger-enter:Human"}));
}

}  // namespace
