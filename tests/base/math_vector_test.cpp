/*
 * Checks the vector helpers on small inputs whose answers can be worked out by hand, with most
 * cases on Vector3 and a few on Vector2. Results that should come out exact are compared with ==,
 * while those that involve a division or a root go through a tolerance. Zero vectors get their own
 * cases, because they have no direction to normalize, project on or measure an angle from.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/math/vector.h"

namespace engine {
namespace {

constexpr float kVectorTolerance = 1e-5f;

void ExpectVectorNear(Vector3 expected, Vector3 actual) {
  EXPECT_NEAR(expected.x, actual.x, kVectorTolerance) << expected << " vs " << actual;
  EXPECT_NEAR(expected.y, actual.y, kVectorTolerance) << expected << " vs " << actual;
  EXPECT_NEAR(expected.z, actual.z, kVectorTolerance) << expected << " vs " << actual;
}

// Swapping the two operands flips the sign, so each line also fixes the order of the arguments.
TEST(Vector3Test, CrossFollowsLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

// Dividing by a length of zero would give NaN, so zero must stay zero. {3, 0, 4} has length 5,
// hence 0.6 and 0.8.
TEST(Vector3Test, NormalizedKeepsZeroAtZero) {
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
  ExpectVectorNear({0.6f, 0.0f, 0.8f}, Vector3{3, 0, 4}.normalized());
}

TEST(Vector3Test, LerpClampsButUnclampedExtrapolates) {
  const Vector3 a{0, 0, 0}, b{2, 4, 6};
  EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), (Vector3{4, 8, 12}));
}

TEST(Vector3Test, MoveTowardsStopsAtTarget) {
  const Vector3 target{10, 0, 0};
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, 3.0f), (Vector3{3, 0, 0}));
  // One unit is left and the step is 3, so a full step would overshoot to 12.
  EXPECT_EQ(Vector3::MoveTowards(Vector3{9, 0, 0}, target, 3.0f), target);
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2{0, 1}, 5.0f), (Vector2{0, 1}));
}

TEST(Vector3Test, ClampMagnitudeShortensOnlyLongVectors) {
  ExpectVectorNear({0, 0, 2}, Vector3::ClampMagnitude({0, 0, 5}, 2.0f));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2.0f), (Vector3{0, 1, 0}));
}

TEST(Vector3Test, AngleInDegreesAndZeroForZeroVectors) {
  struct Case {
    Vector3 from, to;
    float degrees;
  };
  // The factor of 7 shows that length does not affect the angle; a zero vector counts as 0 degrees
  // from anything.
  const Case cases[] = {
      {Vector3::right(), Vector3::up(), 90.0f},
      {Vector3::forward(), Vector3::back(), 180.0f},
      {Vector3::forward(), Vector3{1, 0, 1}, 45.0f},
      {Vector3::forward(), Vector3::forward() * 7.0f, 0.0f},
      {Vector3::zero(), Vector3::up(), 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-3f) << c.from << " " << c.to;
  }
  EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f, 1e-3f);
}

TEST(Vector3Test, ProjectionSplitsIntoAlongAndAcross) {
  const Vector3 v{3, 4, 5};
  // The normal is deliberately not of unit length. The dot product is 8 and the squared length 4,
  // so the projection is 2 * {0, 2, 0} = {0, 4, 0}; without the division it would be wrong.
  const Vector3 normal{0, 2, 0};
  ExpectVectorNear({0, 4, 0}, Vector3::Project(v, normal));
  ExpectVectorNear({3, 0, 5}, Vector3::ProjectOnPlane(v, normal));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
}

TEST(Vector3Test, ComponentwiseHelpers) {
  const Vector3 a{1, 5, -2}, b{3, 2, -4};
  EXPECT_EQ(Vector3::Scale(a, b), (Vector3{3, 10, 8}));
  EXPECT_EQ(Vector3::Min(a, b), (Vector3{1, 2, -4}));
  EXPECT_EQ(Vector3::Max(a, b), (Vector3{3, 5, -2}));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(ToVector3(Vector2{1, 2}, 3), (Vector3{1, 2, 3}));
  EXPECT_EQ(ToVector2(Vector3{1, 2, 3}), (Vector2{1, 2}));
}

TEST(Vector3Test, IndexingReadsWritesAndRejectsOutOfRange) {
  Vector3 v{1, 2, 3};
  // Writing through the index must change the member itself, not a copy.
  v[2] = 9;
  EXPECT_EQ(v.z, 9);
  EXPECT_EQ(v[0], 1);
  EXPECT_THROW(v[3], std::out_of_range);
  Vector2 w;
  EXPECT_THROW(w[2], std::out_of_range);
}

}  // namespace
}  // namespace engine
