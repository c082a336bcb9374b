/*
 * Checks the seeded random generator: its repeatable sequence, how whole steps become floats, and
 * what integer and float ranges do at their edges. Tests that draw numbers use fixed seeds, so
 * even the statistical checks give the same result on each run. Most build a local generator; the
 * last one works on the shared generator and reseeds it before each draw that it compares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/base/math/random.h"

namespace engine {
namespace {

constexpr int kDraws = 20000;

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint32_t value = a.NextUint();
    EXPECT_EQ(value, b.NextUint());
    // One difference in 100 draws is enough, since two seeds may agree on a single draw.
    differs |= value != c.NextUint();
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.Range(-3, 9), b.Range(-3, 9));
}

TEST(RandomTest, SequenceIsPinnedAcrossPlatforms) {
  // Saved runs and replays depend on these exact numbers; a change here breaks them.
  Random random(1);
  std::vector<uint32_t> first;
  for (int i = 0; i < 3; ++i) first.push_back(random.NextUint());
  EXPECT_EQ(first, (std::vector<uint32_t>{0x54352D7Fu, 0x6AC20236u, 0x0768DD4Cu}));
}

TEST(RandomTest, RangeFromStepReachesBothBoundsExactly) {
  struct Case {
    float min, max;
  };
  // The odd fractions are bounds where scaling and adding could round past an end or fall short of
  // it; {5, -5} is a reversed range.
  const Case cases[] = {{0, 1}, {-0.3f * 7, 2}, {0.4f, 0.7f}, {5, -5}, {0, 360}};
  for (const Case& c : cases) {
    EXPECT_EQ(Random::RangeFromStep(0, c.min, c.max), c.min);
    EXPECT_EQ(Random::RangeFromStep(Random::kUnitSteps, c.min, c.max), c.max);
    const float middle = Random::RangeFromStep(Random::kUnitSteps / 2, c.min, c.max);
    // Floats near 180 lie about 1.5e-5 apart, so for 0 to 360 this tolerance accepts only the
    // exact middle.
    EXPECT_NEAR(middle, (c.min + c.max) / 2, 1e-5f);
    const float nearTop = Random::RangeFromStep(Random::kUnitSteps - 1, c.min, c.max);
    EXPECT_GE(nearTop, std::fmin(c.min, c.max));
    EXPECT_LE(nearTop, std::fmax(c.min, c.max));
  }
}

TEST(RandomTest, NextBelowCoversItsWholeRange) {
  // The real draws use NextBelow(kUnitSteps + 1); a small bound shows the top step is drawn.
  Random random(3);
  std::set<uint32_t> seen;
  for (int i = 0; i < 1000; ++i) {
    const uint32_t value = random.NextBelow(5);
    ASSERT_LT(value, 5u);
    seen.insert(value);
  }
  // Every value is below 5, so five distinct ones mean that 0 to 4 were each drawn.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(random.NextBelow(0), 0u);
}

TEST(RandomTest, RealDrawsStayInBoundsAndSpread) {
  Random random(5);
  // Each extreme starts at the opposite end, so the first draw can replace both.
  float low = 1, high = 0, sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = random.Range(-2.1f, 2.0f);
    ASSERT_GE(r, -2.1f);
    ASSERT_LE(r, 2.0f);
    low = std::fmin(low, v);
    high = std::fmax(high, v);
    sum += v;
  }
  // Of 20000 even draws about 20 fall below 0.001, and as many above 0.999.
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
  EXPECT_NEAR(sum / kDraws, 0.5f, 0.01f);
}

TEST(RandomTest, IntegerRangesRespectTheirUpperBound) {
  Random random(9);
  std::set<int> exclusive, inclusive;
  for (int i = 0; i < kDraws; ++i) {
    const int e = random.RangeExclusive(6, 20);
    ASSERT_GE(e, 6);
    ASSERT_LT(e, 20);
    exclusive.insert(e);
    const int n = random.RangeInclusive(-2, 1);
    ASSERT_GE(n, -2);
    ASSERT_LE(n, 1);
    inclusive.insert(n);
  }
  // 6 to 19 is 14 values, and below -2 to 1 is 4; the largest one seen shows which upper bound is
  // left out.
  EXPECT_EQ(exclusive.size(), 14u);
  EXPECT_EQ(*exclusive.rbegin(), 19);
  EXPECT_EQ(inclusive.size(), 4u);
  EXPECT_EQ(*inclusive.rbegin(), 1);
}

TEST(RandomTest, EmptyAndExtremeIntegerRanges) {
  Random random(11);
  // An empty or reversed range gives its first argument instead of failing.
  EXPECT_EQ(random.RangeExclusive(4, 4), 4);
  EXPECT_EQ(random.RangeExclusive(4, 1), 4);
  EXPECT_EQ(random.RangeInclusive(4, 4), 4);
  EXPECT_EQ(random.RangeInclusive(4, 1), 4);
  for (int i = 0; i < 100; ++i) {
    // This span holds 2^32 values, one more than a uint32_t can count, so computing its size as
    // max - min + 1 would wrap to 0.
    const int wide = random.RangeInclusive(INT32_MIN, INT32_MAX);
    (void)wide;
    const int nearlyWide = random.RangeExclusive(INT32_MIN, INT32_MAX);
    EXPECT_LT(nearlyWide, INT32_MAX);
  }
}

TEST(RandomTest, ChanceExtremesAreCertain) {
  Random random(13);
  int hits = 0;
  for (int i = 0; i < kDraws; ++i) {
    ASSERT_TRUE(random.Chance(1.0f));
    ASSERT_FALSE(random.Chance(0.0f));
    hits += random.Chance(0.25f) ? 1 : 0;
  }
  EXPECT_NEAR(static_cast<float>(hits) / kDraws, 0.25f, 0.02f);
}

TEST(RandomTest, CircleAndSphereShapes) {
  Random random(17);
  Vector3 sphereSum;
  for (int i = 0; i < kDraws; ++i) {
    ASSERT_LE(random.InsideUnitCircle().sqrMagnitude(), 1.0f);
    const Vector3 direction = random.OnUnitSphere();
    ASSERT_NEAR(direction.magnitude(), 1.0f, 1e-5f);
    sphereSum += direction;
  }
  // Even directions cancel out: the mean of 20000 has a length near 1/sqrt(20000), about 0.007. A
  // lean to one side would exceed the limit.
  EXPECT_LT((sphereSum / kDraws).magnitude(), 0.03f);
}

TEST(RandomTest, SharedGeneratorReseeds) {
  Random::Shared().Seed(99);
  const float first = Random::Shared().Value();
  Random::Shared().Seed(99);
  EXPECT_EQ(Random::Shared().Value(), first);
  EXPECT_EQ(first, Random(99).Value());
}

}  // namespace
}  // namespace engine
