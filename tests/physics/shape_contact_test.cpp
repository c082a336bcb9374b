/*
 * Checks contact and ray queries on capsules, spheres and boxes against values worked out by hand.
 * Small builders fill a WorldShape for each kind, and tables of such shapes feed the parameterized
 * tests. Each contact pair is run in both orders, so the two argument orders of a mixed pair must
 * agree. Separate tests cover the reach limit and two shapes in the same place, where no direction
 * can be read from their positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/math/quaternion.h"
#include "platform/physics/shape_geometry.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using namespace engine::physics_detail;

// The height includes both round caps, so the core segment is shorter than the capsule: height 2
// with radius 0.5 gives a half length of 0.5 and ends 0.5 either side of the centre. The axis must
// be of unit length, and a height below twice the radius would swap the ends.
WorldShape Capsule(Vector3 center, Vector3 axis, float height, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.center = center;
  const float half = height / 2 - radius;
  s.segmentA = center - axis * half;
  s.segmentB = center + axis * half;
  s.radius = radius;
  return s;
}

WorldShape Sphere(Vector3 center, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  // A sphere is a capsule whose core has shrunk to a point, so both segment ends sit at the
  // centre.
  s.center = s.segmentA = s.segmentB = center;
  s.radius = radius;
  return s;
}

WorldShape Box(Vector3 center, Vector3 half, Vector3 eulerDegrees = {}) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = s.segmentA = s.segmentB = center;
  s.halfExtents = half;
  const Quaternion q = Quaternion::Euler(eulerDegrees);
  // The axes are the turned unit directions and carry no size; the half extents hold that, in the
  // same order.
  s.axis[0] = q * Vector3::right();
  s.axis[1] = q * Vector3::up();
  s.axis[2] = q * Vector3::forward();
  return s;
}

const Vector3 kUp = Vector3::up();
const float kCos30 = std::cos(30 * 3.14159265f / 180), kSin30 = 0.5f;

// One pair with its expected result. Separation is the gap between surfaces, negative by the depth
// when they overlap.
struct ContactCase {
  std::string name;
  WorldShape a, b;
  float separation;
  Vector3 normal;  // from a to b
};

class ShapeContactTest : public ::testing::TestWithParam<ContactCase> {};

void ExpectContact(const WorldShape& a, const WorldShape& b, float separation, Vector3 normal) {
  // The reach of 10 is far beyond the gaps in the table, so a missing contact is a real failure
  // and not a pair out of range.
  const auto contact = ContactBetween(a, b, 10.0f);
  ASSERT_TRUE(contact.has_value());
  EXPECT_NEAR(contact->separation, separation, 2e-3f);
  EXPECT_NEAR(contact->normal.x, normal.x, 2e-3f);
  EXPECT_NEAR(contact->normal.y, normal.y, 2e-3f);
  EXPECT_NEAR(contact->normal.z, normal.z, 2e-3f);
}

TEST_P(ShapeContactTest, SeparationAndNormalMatchInBothOrders) {
  const ContactCase& c = GetParam();
  ExpectContact(c.a, c.b, c.separation, c.normal);
  // Swapping the shapes keeps the separation and flips the normal, which runs from the first
  // argument to the second.
  ExpectContact(c.b, c.a, c.separation, -c.normal);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapeContactTest,
    ::testing::Values(
        ContactCase{"CapsulesSideBySide", Capsule({0, 1, 0}, kUp, 2, 0.5f), Capsule({0.8f, 1, 0}, kUp, 2, 0.5f), -0.2f,
                    {1, 0, 0}},
        ContactCase{"CapsulesApart", Capsule({0, 1, 0}, kUp, 2, 0.5f), Capsule({0, 1, 1.5f}, kUp, 2, 0.5f), 0.5f,
                    {0, 0, 1}},
        ContactCase{"CapsulesCrossed", Capsule({0, 0, 0}, kUp, 2, 0.5f),
                    Capsule({0.9f, 0, 0}, Vector3::forward(), 3, 0.5f), -0.1f, {1, 0, 0}},
        ContactCase{"CapsulesEndToEnd", Capsule({0, 0, 0}, kUp, 2, 0.5f), Capsule({0, 1.8f, 0}, kUp, 2, 0.5f), -0.2f,
                    {0, 1, 0}},
        ContactCase{"CapsuleOnFloorBox", Capsule({0, 0.95f, 0}, kUp, 2, 0.5f), Box({0, -0.5f, 0}, {5, 0.5f, 5}),
                    -0.05f, {0, -1, 0}},
        ContactCase{"CapsuleAgainstBoxEdgeTurned45", Capsule({1.6f, 0, 0}, kUp, 2, 0.5f),
                    Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), 1.6f - std::sqrt(2.0f) - 0.5f, {-1, 0, 0}},
        ContactCase{"CapsuleOnRampTilted30", Capsule({0, 1.5f, 0}, kUp, 2, 0.5f),
                    Box({0, 0, 0}, {2, 0.5f, 4}, {30, 0, 0}), kCos30 - 0.5f - 0.5f, {0, -kCos30, -kSin30}},
        ContactCase{"CapsuleCoreInsideBox", Capsule({0, 0.7f, 0}, kUp, 1, 0.25f), Box({0, 0, 0}, {2, 1, 2}),
                    -(1 - 0.45f + 0.25f), {0, -1, 0}},
        ContactCase{"SphereOnBoxFace", Sphere({0, 1.2f, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), -0.3f, {0, -1, 0}},
        ContactCase{"SphereNearBoxCorner", Sphere({1.3f, 1.3f, 1.3f}, 0.5f), Box({0, 0, 0}, {1, 1, 1}),
                    0.3f * std::sqrt(3.0f) - 0.5f, Vector3{-1, -1, -1}.normalized()},
        ContactCase{"SphereCentreInsideBox", Sphere({0, 0.8f, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), -0.7f, {0, -1, 0}},
        ContactCase{"SphereOnRotatedBoxFace", Sphere({0, 0, 1.2f}, 0.5f), Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), -0.3f,
                    {0, 0, -1}},
        ContactCase{"CapsuleSideAgainstSphere", Capsule({0, 0, 0}, kUp, 2, 0.5f), Sphere({0.9f, 0.3f, 0}, 0.5f), -0.1f,
                    {1, 0, 0}},
        ContactCase{"CapsuleCapAgainstSphere", Capsule({0, 0, 0}, kUp, 2, 0.5f), Sphere({0, 1.8f, 0}, 0.5f), 0.3f,
                    {0, 1, 0}},
        ContactCase{"BoxesStacked", Box({0, 0, 0}, {1, 1, 1}), Box({0.3f, 1.9f, 0}, {1, 1, 1}), -0.1f, {0, 1, 0}},
        ContactCase{"BoxAgainstBoxTurned45", Box({0, 0, 0}, {1, 1, 1}), Box({2.3f, 0, 0}, {1, 1, 1}, {0, 45, 0}),
                    2.3f - 1 - std::sqrt(2.0f), {1, 0, 0}}),
    [](const auto& info) { return info.param.name; });

// The gaps are 2, 1.5 and 1.5, each beyond the reach of 1.
TEST(ShapeContact, ShapesFartherThanTheReachGiveNothing) {
  EXPECT_FALSE(ContactBetween(Sphere({0, 0, 0}, 0.5f), Sphere({3, 0, 0}, 0.5f), 1.0f));
  EXPECT_FALSE(ContactBetween(Box({0, 0, 0}, {1, 1, 1}), Box({0, 3.5f, 0}, {1, 1, 1}), 1.0f));
  EXPECT_FALSE(ContactBetween(Capsule({0, 0, 0}, kUp, 2, 0.5f), Box({0, 3.5f, 0}, {1, 1, 1}), 1.0f));
}

TEST(ShapeContact, CoincidentCapsulesStillGetAUnitNormal) {
  // The cores coincide, so their difference is zero and cannot be normalized. The normal must
  // still be a unit vector, square to the upright axis, with the two radii giving -1. A reach of 0
  // still admits overlapping shapes.
  const auto contact = ContactBetween(Capsule({0, 1, 0}, kUp, 2, 0.5f), Capsule({0, 1, 0}, kUp, 2, 0.5f), 0);
  ASSERT_TRUE(contact);
  EXPECT_NEAR(contact->normal.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(contact->normal.y, 0.0f, 1e-5f);
  EXPECT_NEAR(contact->separation, -1.0f, 1e-5f);
}

struct RayCase {
  std::string name;
  WorldShape shape;
  Vector3 origin, direction;
  float distance;  // negative: a miss
  Vector3 normal;
};

class ShapeRaycastTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(ShapeRaycastTest, HitsAtTheSurface) {
  const RayCase& c = GetParam();
  const auto hit = RaycastShape(c.shape, c.origin, c.direction, 100);
  if (c.distance < 0) {
    EXPECT_FALSE(hit);
    // A miss has no hit to read, so the checks below must not run.
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(hit->normal, c.normal), 0.0f, 1e-3f);
}

// For the turned box, the ray meets a face whose plane is 1 from the centre but slanted by 30
// degrees, so the hit comes 1 / cos 30 before the centre: 5 - 1.155 = 3.845.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRaycastTest,
    ::testing::Values(RayCase{"Sphere", Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 4, {0, 0, -1}},
                      RayCase{"CapsuleSide", Capsule({0, 1, 5}, kUp, 2, 0.5f), {0, 1, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
                      RayCase{"CapsuleCapFromAbove", Capsule({0, 1, 0}, kUp, 2, 0.5f), {0, 10, 0}, {0, -1, 0}, 8,
                              {0, 1, 0}},
                      RayCase{"RotatedBox", Box({0, 0, 5}, {1, 1, 1}, {0, 30, 0}), {0, 0, 0}, {0, 0, 1},
                              5 - 1 / kCos30, {-kSin30, 0, -kCos30}},
                      RayCase{"MissesBeside", Box({3, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, -1, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
