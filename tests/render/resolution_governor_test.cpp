/*
 * Feeds the governor made-up frame times and checks the scale it arrives at and the pixel ratio
 * built from it. Each test starts with a fresh governor, so a sequence begins with the first
 * frames, which are left out of account, and the order of slow, smooth and very long runs matters.
 * Lengths are given in frames: 60 * kSeconds smooth frames make one minute, and so do 30 *
 * kSeconds slow ones.
 */
#include "platform/render/resolution_governor.h"

#include <gtest/gtest.h>

using engine::ResolutionGovernor;

namespace {

constexpr double kSmooth = 1.0 / 60;
constexpr double kSlow = 1.0 / 30;
constexpr double kHitch = 0.5;
// More frames than any warm-up or window: what a player sees after a few seconds.
constexpr int kSeconds = 60;

void Feed(ResolutionGovernor& governor, double seconds, int frames) {
  for (int i = 0; i < frames; ++i) governor.AddFrame(seconds);
}

TEST(ResolutionGovernorTest, CapsTheDeviceRatioAndKeepsLowerOnes) {
  const ResolutionGovernor governor;
  EXPECT_FLOAT_EQ(governor.PixelRatio(3, 2), 2);
  EXPECT_FLOAT_EQ(governor.PixelRatio(1.5f, 2), 1.5f);
  EXPECT_FLOAT_EQ(governor.PixelRatio(0.75f, 2), 0.75f);
}

TEST(ResolutionGovernorTest, SmoothFramesKeepFullResolution) {
  ResolutionGovernor governor;
  Feed(governor, kSmooth, 60 * kSeconds);
  EXPECT_FLOAT_EQ(governor.scale(), 1);
}

TEST(ResolutionGovernorTest, LongFramesLowerTheResolutionDownToOnePixelPerCssPixel) {
  ResolutionGovernor governor;
  Feed(governor, kSlow, 60);
  EXPECT_LT(governor.scale(), 1);
  Feed(governor, kSlow, 30 * kSeconds);
  EXPECT_GT(governor.scale(), 0);
  // The floor holds for the resulting ratio, not for the scale alone: the same lowered scale gives
  // 1 on a 2x screen and still 1 on a 1x screen.
  EXPECT_FLOAT_EQ(governor.PixelRatio(2, 2), 1);
  // A screen of one pixel per CSS pixel is never drawn below it.
  EXPECT_FLOAT_EQ(governor.PixelRatio(1, 2), 1);
}

TEST(ResolutionGovernorTest, QuickFramesRaiseItBackToFullButNoHigher) {
  ResolutionGovernor governor;
  Feed(governor, kSlow, 30 * kSeconds);
  const float lowered = governor.scale();
  Feed(governor, kSmooth, 60);
  EXPECT_FLOAT_EQ(governor.scale(), lowered) << "one quick second after slow ones must not raise it yet";
  Feed(governor, kSmooth, 60 * kSeconds);
  EXPECT_FLOAT_EQ(governor.scale(), 1);
}

TEST(ResolutionGovernorTest, PausesAndTheFirstFramesDoNotCount) {
  ResolutionGovernor governor;
  // Shader compiles and a scene upload, then a tab that comes back after a while.
  Feed(governor, kSlow, 30);
  // If half-second frames counted as slow, this many would bring the scale below 1.
  Feed(governor, kHitch, 60 * kSeconds);
  Feed(governor, kSmooth, 60);
  EXPECT_FLOAT_EQ(governor.scale(), 1);
}

TEST(ResolutionGovernorTest, ReportsExactlyTheFramesThatChangeIt) {
  ResolutionGovernor governor;
  int changes = 0;
  // Slow frames bring the scale down and smooth ones bring it up again, so at least one change in
  // each direction must be reported.
  for (const double seconds : {kSlow, kSmooth}) {
    for (int i = 0; i < 60 * kSeconds; ++i) {
      const float before = governor.scale();
      const bool changed = governor.AddFrame(seconds);
      ASSERT_EQ(changed, governor.scale() != before) << "frame " << i;
      changes += changed ? 1 : 0;
    }
  }
  EXPECT_GE(changes, 2);
}

}  // namespace
