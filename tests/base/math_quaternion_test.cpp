/*
 * Fixes the rotation conventions and checks the quaternion operations built on them: Euler angles,
 * axis and angle, look rotations, and interpolation. Results are compared either by the vectors
 * they turn or by quaternion equality, which counts q and -q as one rotation. That choice matters
 * throughout, since two correct computations can return opposite signs.
 */
#include <gtest/gtest.h>

#include "base/math_expect.h"
#include "platform/base/math/quaternion.h"

namespace engine {
namespace {

TEST(QuaternionTest, RotationConventions) {
  struct Case {
    Quaternion rotation;
    Vector3 input, expected;
  };
  // Forward is +z, right +x and up +y. A positive yaw turns forward to the right and a positive
  // pitch tips it down: at 20 degrees forward becomes (0, -sin 20, cos 20) = (0, -0.34202,
  // 0.93969).
  const Case cases[] = {
      {Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
      {Quaternion::AngleAxis(90, Vector3::right()), Vector3::forward(), Vector3::down()},
      {Quaternion::AngleAxis(90, Vector3::forward()), Vector3::right(), Vector3::up()},
      {Quaternion::AngleAxis(-90, Vector3::up()), Vector3::forward(), Vector3::left()},
      {Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
      {Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
      {Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
      // Order check: roll takes right to up, pitch takes up to forward, yaw takes forward
      // to right. Any other order ends elsewhere.
      {Quaternion::Euler(90, 90, 90), Vector3::right(), Vector3::right()},
      {Quaternion::Euler(20, 0, 0), Vector3::forward(), Vector3{0, -0.34202f, 0.93969f}},
  };
  for (const Case& c : cases) ExpectNear(c.expected, c.rotation * c.input);
}

TEST(QuaternionTest, EulerComposesYawPitchRoll) {
  // Arguments come as x, y, z, but the rightmost factor acts first: roll about z, then pitch about
  // x, then yaw about y.
  const Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) *
                              Quaternion::AngleAxis(40, Vector3::right()) *
                              Quaternion::AngleAxis(50, Vector3::forward());
  EXPECT_EQ(Quaternion::Euler(40, 30, 50), composed);
  EXPECT_EQ(Quaternion::Euler(Vector3{40, 30, 50}), composed);
}

TEST(QuaternionTest, EulerAnglesRoundTripAndStayInRange) {
  // Includes pitches of 90 and -90, where yaw and roll turn about the same axis and many triples
  // name one rotation, as well as angles beyond a full turn.
  const Vector3 angles[] = {
      {0, 0, 0},     {10, 20, 30},   {-10, -20, -30}, {90, 0, 0},     {-90, 45, 0},
      {90, 30, 60},  {-90, 10, 170}, {89.9f, 5, 7},   {179, 179, 179}, {45, 270, 315},
      {0, 360, 720}, {120, 0, 0},    {0, 0, 180},     {270, 90, 90},  {-45, -135, 200},
  };
  for (const Vector3& input : angles) {
    const Quaternion q = Quaternion::Euler(input);
    const Vector3 read = q.eulerAngles();
    for (float component : {read.x, read.y, read.z}) {
      EXPECT_GE(component, 0.0f) << input;
      EXPECT_LT(component, 360.0f) << input;
    }
    // The rotation is compared, not the angles, because a different triple may be read back for
    // the same orientation.
    EXPECT_EQ(Quaternion::Euler(read), q) << input << " read back as " << read;
  }
  ExpectNear({10, 20, 30}, Quaternion::Euler(10, 20, 30).eulerAngles());
  // Negative angles come back wrapped into 0 to 360, so -10 reads as 350.
  ExpectNear({350, 340, 330}, Quaternion::Euler(-10, -20, -30).eulerAngles());
}

TEST(QuaternionTest, AngleAxisRoundTrip) {
  // The axis is made unit length because that is the form read back.
  const Vector3 axis = Vector3{1, 2, 3}.normalized();
  float degrees = 0;
  Vector3 readAxis;
  Quaternion::AngleAxis(70, axis).ToAngleAxis(degrees, readAxis);
  EXPECT_NEAR(degrees, 70.0f, 1e-3f);
  ExpectNear(axis, readAxis);
  // A zero axis names no direction, so the result is no rotation.
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::Identity());
}

TEST(QuaternionTest, LookRotationFacesForwardWithUpClosestToGivenUp) {
  struct Case {
    Vector3 forward, up;
  };
  const Case cases[] = {
      {Vector3::forward(), Vector3::up()}, {Vector3::right(), Vector3::up()},
      {Vector3{1, -1, 2}, Vector3::up()},  {Vector3{-3, 2, -1}, Vector3{0.2f, 1, 0.1f}},
      {Vector3::back(), Vector3::up()},    {Vector3{0, 0, 5}, Vector3::right()},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    // The best reachable up is the given one with its part along forward removed. For forward (1,
    // -1, 2) and up (0, 1, 0) that leaves (1/6, 5/6, 1/3) before normalizing.
    const Vector3 expectedUp =
        Vector3::ProjectOnPlane(c.up, c.forward.normalized()).normalized();
    ExpectNear(c.forward.normalized(), q * Vector3::forward());
    ExpectNear(expectedUp, q * Vector3::up());
  }
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
  // No direction to face gives the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::Identity());
  // Here forward is parallel to up, so up says nothing about the roll. Only the facing direction
  // and the unit length are checked, leaving the roll open.
  for (const Vector3 forward : {Vector3::up(), Vector3::down(), Vector3{0, 3, 0}}) {
    const Quaternion q = Quaternion::LookRotation(forward, Vector3::up());
    ExpectNear(forward.normalized(), q * Vector3::forward());
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

TEST(QuaternionTest, FromToRotationIncludingOpposites) {
  // For the two opposite pairs the cross product is zero and gives no axis; any half turn across
  // the vector is right, so only the turned vector is compared.
  const Vector3 pairs[][2] = {
      {Vector3::forward(), Vector3::right()},
      {Vector3{1, 2, 3}, Vector3{-2, 0.5f, 1}},
      {Vector3::up(), Vector3::down()},
      {Vector3::right(), Vector3::left()},
  };
  for (const auto& pair : pairs) {
    ExpectNear(pair[1].normalized(), Quaternion::FromToRotation(pair[0], pair[1]) * pair[0].normalized());
  }
}

TEST(QuaternionTest, InverseUndoesRotation) {
  const Quaternion q = Quaternion::Euler(25, -40, 75);
  const Vector3 v{1, 2, 3};
  ExpectNear(v, Quaternion::Inverse(q) * (q * v));
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::Identity());
}

TEST(QuaternionTest, EqualityTreatsNegatedQuaternionAsSameRotation) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // Rotating a vector uses the quaternion twice, so flipping all four signs cancels out.
  EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
  EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
}

TEST(QuaternionTest, AngleBetweenRotations) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  // The shorter way from 350 to 10 is 20 degrees, not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 20.0f,
              1e-2f);
  // Must be exactly zero: an angle taken from a dot product rounded just below 1 would come out
  // slightly positive.
  EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(5, 6, 7), Quaternion::Euler(5, 6, 7)), 0.0f);
}

TEST(QuaternionTest, SlerpEndpointsMidpointAndShortestPath) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 100, 0);
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.0f), a);
  EXPECT_EQ(Quaternion::Slerp(a, b, 1.0f), b);
  // Halfway between yaws of 10 and 100 is 55.
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0));
  // The factor is clamped to 1 here, while the unclamped form goes on to 10 + 2 * 90 = 190.
  EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
  EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 190, 0));
  // 350 to 10 degrees goes through 0, not through 180.
  EXPECT_EQ(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
            Quaternion::Identity());
  // The same rotation as b, but with a negative dot product against a. Blending must flip one sign
  // first, or it would take the long way round.
  const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_EQ(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::Euler(0, 55, 0));
  // Lerp agrees with Slerp at the midpoint by symmetry.
  EXPECT_EQ(Quaternion::Lerp(a, negatedB, 0.5f), Quaternion::Euler(0, 55, 0));
}

TEST(QuaternionTest, RotateTowardsStepsByMaxDegrees) {
  const Quaternion from = Quaternion::Identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  // 30 of the 90 degrees between them is a third of the way.
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0, 30, 0));
  // A step larger than the remaining angle lands on the target without passing it.
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 200.0f), to);
}

}  // namespace
}  // namespace engine
