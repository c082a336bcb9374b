/*
 * Compares UprightPosition, a shortcut for transforms that stand upright, with the position the
 * transform itself reports. One table holds poses where the shortcut must answer and match bit for
 * bit, swept through many yaws and with or without a turned and scaled parent above. The other
 * holds poses where it must return nothing, and a last test leans an ancestor two levels up. The
 * shortcut is asked before the matrix is explicitly worked out, and the position is then compared
 * again.
 */
#include "platform/physics/upright_placement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::physics_detail::UprightPosition;

// Compares bytes because == takes -0.0 and 0.0 as equal, and here a differing sign of zero must
// count as a difference.
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Root values are local to the team when underATeam is set, otherwise they are world values. The
// child's offset and yaw are local to the root.
struct UprightCase {
  std::string name;
  bool underATeam;  // the human is itself a child, of an object that turns about up too
  Vector3 rootPosition;
  float rootYaw;
  Vector3 rootScale;
  Vector3 childOffset;
  float childYaw;
};

class UprightPlacementTest : public WorldTest, public ::testing::WithParamInterface<UprightCase> {};

// The shortcut must give the transform's own world position and up axis to the bit, or the
// crowd plays differently: every yaw, including those whose matrix entries round.
TEST_P(UprightPlacementTest, GivesTheTransformsOwnPositionAndAxisToTheBit) {
  const UprightCase& c = GetParam();
  engine::GameObject& team = world().CreateObject("Team");
  // The team gets a yaw and an uneven scale, so poses below it pass through two turns and two
  // scales. In a case without a team it stands apart and has no effect.
  team.transform().SetPosition({-4.5f, 0.25f, 17.125f});
  team.transform().SetRotation(Quaternion::Euler(0, 20, 0));
  team.transform().SetLocalScale({1.5f, 1.25f, 0.5f});
  engine::GameObject& root = world().CreateObject("Human");
  if (c.underATeam) root.transform().SetParent(&team.transform(), false);
  engine::GameObject& child = world().CreateObject("Capsule");
  child.transform().SetParent(&root.transform(), false);
  root.transform().SetLocalScale(c.rootScale);
  child.transform().SetLocalPosition(c.childOffset);
  // Steps of 37.3 degrees give ten yaws per case, the last 335.7 past the first.
  for (float yaw = c.rootYaw; yaw < c.rootYaw + 360; yaw += 37.3f) {
    root.transform().SetLocalPosition(c.rootPosition);
    root.transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    child.transform().SetLocalRotation(Quaternion::Euler(0, c.childYaw, 0));
    // Under a team the human stands aside from the team's origin: only its capsule is upright.
    const engine::Transform* standing = c.underATeam ? &team.transform() : &root.transform();
    const engine::Transform* capsule = &child.transform();
    for (const engine::Transform* t : {standing, capsule}) {
      const auto upright = UprightPosition(*t);
      // Stops the test on an empty answer, since the next lines dereference it.
      ASSERT_TRUE(upright) << "yaw " << yaw;
      EXPECT_TRUE(SameBits(*upright, t->position())) << "yaw " << yaw << ": " << *upright << " against " << t->position();
      // The up axis must come out as exactly {0, 1, 0}, so even a -0.0 in x or z fails.
      EXPECT_TRUE(SameBits(t->rotation() * Vector3{0, 1, 0}, {0, 1, 0})) << "yaw " << yaw;
      // The matrix, once worked out, gives the same position as before.
      t->localToWorldMatrix();
      EXPECT_TRUE(SameBits(*upright, t->position())) << "yaw " << yaw;
    }
  }
}

// Scale reaches the child's height through each parent: in MirroredUpsideDown the offset 0.3 times
// -0.8 puts the child at 2.2 - 0.24 = 1.96. In Scaled the height is 0.25 + 1.25 * (-2.2 + 0.7 *
// 0.333), about -2.209. The cases with zeros of either sign check that the sign of a zero comes
// out the same by both ways.
INSTANTIATE_TEST_SUITE_P(
    Poses, UprightPlacementTest,
    ::testing::Values(UprightCase{"Plain", false, {3.7f, 0.1f, -12.25f}, 0, {1, 1, 1}, {0, 0.3f, 0}, 0},
                      UprightCase{"FarAndTurned", true, {-131.3f, 7.77f, 88.01f}, 11, {1, 1, 1}, {0, 0.45f, 0}, 90},
                      UprightCase{"Scaled", true, {0.5f, -2.2f, 40.9f}, 3, {1.3f, 0.7f, 2.1f}, {0, 0.333f, 0}, -45},
                      UprightCase{"MirroredUpsideDown", false, {1.1f, 2.2f, 3.3f}, 5, {-1, -0.8f, 1}, {0, 0.3f, 0}, 0},
                      UprightCase{"NegativeZeroOffset", true, {9.5f, 0.75f, -3.1f}, 7, {1, 1, 1}, {-0.0f, 0.3f, -0.0f}, 0},
                      UprightCase{"OnTheAxes", false, {-0.0f, 1.5f, 0.0f}, 0, {1, 1, 1}, {0, 0.3f, 0}, 0},
                      UprightCase{"OnTheParentsOrigin", true, {2.5f, 1.5f, 0.5f}, 13, {1, 2, 1}, {0, 0, 0}, 180}),
    [](const auto& info) { return info.param.name; });

// A pose with one thing that rules the shortcut out, either an offset off the up axis or a lean of
// the root or child.
struct NotUprightCase {
  std::string name;
  Vector3 childOffset;
  Vector3 rootEuler;
  Vector3 childEuler;
};

class NotUprightTest : public WorldTest, public ::testing::WithParamInterface<NotUprightCase> {};

// A sideways offset swings with the yaw, and a tilt leans the axis: those go the long way.
TEST_P(NotUprightTest, LeavesItToTheMatrices) {
  const NotUprightCase& c = GetParam();
  engine::GameObject& root = world().CreateObject("Human");
  engine::GameObject& child = world().CreateObject("Capsule");
  child.transform().SetParent(&root.transform(), false);
  root.transform().SetPosition({1, 2, 3});
  root.transform().SetEulerAngles(c.rootEuler);
  child.transform().SetLocalPosition(c.childOffset);
  child.transform().SetLocalRotation(Quaternion::Euler(c.childEuler));
  EXPECT_FALSE(UprightPosition(child.transform()));
}

// The root's yaw of 30 is in every case and is allowed by itself; what differs from an upright
// pose is the sideways or forward offset, or the lean. ChildLeans has a straight offset, so only
// its own 5 degree tilt rules it out.
INSTANTIATE_TEST_SUITE_P(Poses, NotUprightTest,
                         ::testing::Values(NotUprightCase{"SidewaysOffset", {0.1f, 0.3f, 0}, {0, 30, 0}, {}},
                                           NotUprightCase{"ForwardOffset", {0, 0.3f, -0.2f}, {0, 30, 0}, {}},
                                           NotUprightCase{"RootLeans", {0, 0.3f, 0}, {10, 30, 0}, {}},
                                           NotUprightCase{"ChildLeans", {0, 0.3f, 0}, {0, 30, 0}, {0, 0, 5}}),
                         [](const auto& info) { return info.param.name; });

using UprightChainTest = WorldTest;

// A lean anywhere above tilts the whole chain below it.
TEST_F(UprightChainTest, ALeaningAncestorIsLeftToTheMatrices) {
  engine::GameObject& team = world().CreateObject("Team");
  engine::GameObject& human = world().CreateObject("Human");
  engine::GameObject& capsule = world().CreateObject("Capsule");
  human.transform().SetParent(&team.transform(), false);
  capsule.transform().SetParent(&human.transform(), false);
  capsule.transform().SetLocalPosition({0, 0.3f, 0});
  // Shows that the chain is upright at first, so the refusal below can only come from the team's
  // lean.
  ASSERT_TRUE(UprightPosition(capsule.transform()));
  // The lean comes after a successful answer, so a result remembered from the first call would
  // fail the next check.
  team.transform().SetEulerAngles({3, 0, 0});
  EXPECT_FALSE(UprightPosition(capsule.transform()));
}

}  // namespace
