/*
 * Pins down the scalar math helpers with small worked values, mostly at the edges where wrapping,
 * clamping or rounding could go either way. The smoothing tests run many simulated frames and feed
 * value and velocity back in, and the noise test samples a grid for range, continuity and spread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/base/math/mathf.h"

namespace engine {
namespace {

TEST(MathfTest, AnglesWrapTheShortWay) {
  // 10 - 350 is -340, which wraps to the shorter turn of +20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  // The result is not wrapped back: 350 plus half of 20 is 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // A step larger than the 20 degrees left returns the target as given, 10 rather than 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(MathfTest, RepeatAndPingPong) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3.0f), 1.5f);
  // Negative input wraps upward into the range, where std::fmod would give -1.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
  // One trip up and back is 6 long, so 7 is 1 into the next trip.
  EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
}

TEST(MathfTest, InterpolationHelpers) {
  // Lerp clamps the factor 1.5 to 1; the unclamped form below runs on to 5.
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  // Equal ends give 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
}

TEST(MathfTest, SignRoundingAndApproximately) {
  // Zero counts as positive.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
  // Halves round to the even neighbour: 2.5 and 3.5 give 2 and 4.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(Mathf::RoundToInt(2.4f), 2);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  float value = 0.0f, velocity = 0.0f;
  for (int frame = 0; frame < 300; ++frame) {
    // Velocity is passed by reference and carried from frame to frame; 300 frames at 1/60 cover
    // five seconds.
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::kInfinity, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f);
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeedAndZeroDeltaTime) {
  float velocity = 0.0f;
  float value = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    value = Mathf::SmoothDamp(value, 1000.0f, velocity, 0.1f, 5.0f, 1.0f / 60.0f);
  }
  // Sixty frames make one second, so a top speed of 5 allows at most 5 units of travel.
  EXPECT_LE(value, 5.0f + 1e-3f);
  const float before = velocity;
  // A paused frame must change neither the value nor the stored velocity.
  EXPECT_EQ(Mathf::SmoothDamp(value, 1000.0f, velocity, 0.1f, 5.0f, 0.0f), value);
  EXPECT_EQ(velocity, before);
}

TEST(MathfTest, PerlinNoiseStaysInRangeAndIsContinuous) {
  constexpr float kStep = 0.01f;
  // Over a step of 0.01 this allows a slope of up to 5.
  constexpr float kMaxJumpPerStep = 0.05f;
  float low = 1.0f, high = 0.0f;
  // Negative indices matter, as cell lookup by truncation instead of floor would show up there.
  for (int i = -300; i < 300; ++i) {
    for (int j = -30; j < 30; ++j) {
      const float x = i * 0.0731f, y = j * 0.419f;
      const float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + kStep, y) - n), kMaxJumpPerStep) << x << "," << y;
      ASSERT_LT(std::fabs(Mathf::PerlinNoise(x, y + kStep) - n), kMaxJumpPerStep) << x << "," << y;
      low = std::min(low, n);
      high = std::max(high, n);
    }
  }
  // Without this spread, noise stuck at 0.5 would pass the range and continuity checks.
  EXPECT_LT(low, 0.3f);
  EXPECT_GT(high, 0.7f);
  EXPECT_EQ(Mathf::PerlinNoise(1.37f, 2.9f), Mathf::PerlinNoise(1.37f, 2.9f));
  // Gradient noise is zero at whole coordinates, which maps to the middle of the 0 to 1 range.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 5.0f), 0.5f);
}

}  // namespace
}  // namespace engine
