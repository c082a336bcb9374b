/*
 * Checks colour arithmetic and the conversions between RGBA floats, hue/saturation/value and hex
 * text. Conversions are tested against known values and then there and back, with a small
 * per-channel tolerance where rounding is expected and exact equality elsewhere.
 */
#include <gtest/gtest.h>

#include "platform/base/math/color.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-5f;

// Prints both whole colours on a mismatch, so one bad channel can be read in context.
void ExpectNear(Color expected, Color actual) {
  EXPECT_NEAR(expected.r, actual.r, kTolerance) << expected << " vs " << actual;
  EXPECT_NEAR(expected.g, actual.g, kTolerance) << expected << " vs " << actual;
  EXPECT_NEAR(expected.b, actual.b, kTolerance) << expected << " vs " << actual;
  EXPECT_NEAR(expected.a, actual.a, kTolerance) << expected << " vs " << actual;
}

TEST(ColorTest, HsvOfKnownColours) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue is a fraction of a full turn: magenta at 300 degrees is 5/6. For the last colour the
  // largest channel is 0.5 and the smallest 0, so the hue is 0.25 / 0.5 / 6 = 1/12. Greys have no
  // hue and report 0.
  const Case cases[] = {
      {Color::red(), 0, 1, 1},          {Color::green(), 1.0f / 3, 1, 1},
      {Color::blue(), 2.0f / 3, 1, 1},  {Color{1, 0, 1, 1}, 5.0f / 6, 1, 1},
      {Color::gray(), 0, 0, 0.5f},      {Color::black(), 0, 0, 0},
      {Color{0.5f, 0.25f, 0, 1}, 1.0f / 12, 1, 0.5f},
  };
  for (const Case& c : cases) {
    // Starting at -1 exposes an output that is never written.
    float h = -1, s = -1, v = -1;
    RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, kTolerance) << c.rgb;
    EXPECT_NEAR(s, c.s, kTolerance) << c.rgb;
    EXPECT_NEAR(v, c.v, kTolerance) << c.rgb;
  }
}

TEST(ColorTest, HsvRoundTrip) {
  const Color colours[] = {
      {0.2f, 0.4f, 0.6f, 1}, {0.9f, 0.1f, 0.3f, 1}, {0.3f, 0.8f, 0.05f, 1},
      {1, 1, 1, 1},          {0.7f, 0.7f, 0.2f, 1}, {0.01f, 0.0f, 0.02f, 1},
  };
  for (const Color& colour : colours) {
    float h, s, v;
    RGBToHSV(colour, h, s, v);
    EXPECT_GE(h, 0.0f);
    // A hue of 1 would be red again, so the range excludes it. The colour (0.9, 0.1, 0.3) tests
    // the wrap: its raw hue of -0.25 / 6 must come back as about 0.958.
    EXPECT_LT(h, 1.0f);
    ExpectNear(colour, HSVToRGB(h, s, v));
  }
}

TEST(ColorTest, ValueAboveOneBrightensBeyondOneUnlessClamped) {
  // Brightening a saturated colour past full value must not wrap or clamp in HDR.
  const Color base{0.9f, 0.3f, 0.6f, 1};
  float h, s, v;
  RGBToHSV(base, h, s, v);
  const Color bright = HSVToRGB(h, s, v + 0.2f);
  // Value rises from 0.9 to 1.1 with hue and saturation kept, so all three channels grow by the
  // same factor and red reaches 1.1.
  const float gain = 1.1f / 0.9f;
  ExpectNear({0.9f * gain, 0.3f * gain, 0.6f * gain, 1}, bright);
  EXPECT_GT(bright.r, 1.0f);
  // The final argument, false, turns off values above one.
  const Color clamped = HSVToRGB(h, s, v + 0.2f, false);
  EXPECT_EQ(clamped.r, 1.0f);
  EXPECT_LE(clamped.g, 1.0f);
}

TEST(ColorTest, HexParsing) {
  // 0x80 is 128, and 128 / 255 = 0.5019608. Six digits imply an alpha of 1; eight carry it, here
  // 0x33 = 51 / 255 = 0.2.
  ExpectNear({1, 0.5019608f, 0, 1}, *FromHex("#FF8000"));
  ExpectNear({0, 0, 1, 0.2f}, *FromHex("#0000ff33"));
  for (const char* bad : {"", "#", "FF8000", "#FF800", "#FF80000", "#GG0000", "#FF8000FFF", "#FF 000"}) {
    EXPECT_FALSE(FromHex(bad).has_value()) << bad;
  }
}

TEST(ColorTest, HexRoundTripAndClamp) {
  EXPECT_EQ(ToHex({1, 0.5019608f, 0, 1}), "#FF8000FF");
  // Channels outside 0 to 1 are clamped before being written: 2 becomes FF and -1 becomes 00.
  EXPECT_EQ(ToHex({2, -1, 0, 0}), "#FF000000");
  for (const char* hex : {"#12AB34CD", "#00000000", "#FFFFFFFF"}) EXPECT_EQ(ToHex(*FromHex(hex)), hex);
}

TEST(ColorTest, Arithmetic) {
  const Color tint{0.5f, 0.25f, 1, 0.5f};
  EXPECT_EQ(Color::white() * tint, tint);
  // Addition is not clamped and includes alpha, so two opaque colours sum to an alpha of 2.
  EXPECT_EQ(Color::red() + Color::blue(), (Color{1, 0, 1, 2}));
  ExpectNear({0.5f, 0.5f, 0, 0.5f}, Color::Lerp(Color::clear(), Color{1, 1, 0, 1}, 0.5f));
  // The blend factor is clamped, so 3 acts as 1.
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
}

}  // namespace
}  // namespace engine
