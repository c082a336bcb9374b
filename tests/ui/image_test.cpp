/*
 * Checks which quads an Image puts in a UiDrawList for a given rectangle. No scene or input is
 * needed: each test sets fields on a local Image, has it drawn through one helper and reads the
 * quad's colour, rectangle, clip and texture. A table covers the fill methods, where the visible
 * part is the quad's rectangle cut by its clip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/image.h"

namespace {

using engine::Image;
using engine::UiDrawList;
using engine::UiRect;

constexpr float kImageTolerance = 1e-3f;
const UiRect kRect{100, 200, 400, 100};

// Draws into a fresh list the size of the reference screen. The rectangle is already in pixels;
// pixelsPerUnit is for lengths the image holds in units, such as the corner radius.
UiDrawList Drawn(const Image& image, float pixelsPerUnit = 1) {
  UiDrawList list;
  list.Clear(1080, 1920);
  image.Draw(list, kRect, pixelsPerUnit);
  return list;
}

TEST(ImageDraw, ColourTintAndCornersScaleWithTheCanvas) {
  Image image;
  image.color = {1, 0.5f, 0.2f, 1};
  image.tint = {0.5f, 0.5f, 0.5f, 1};
  image.cornerRadius = 20;
  const UiDrawList list = Drawn(image, 1.5f);
  ASSERT_EQ(list.quads.size(), 1u);
  const engine::UiQuad& quad = list.quads[0];
  // Colour and tint are multiplied channel by channel: 1 * 0.5, 0.5 * 0.5 and 0.2 * 0.5.
  EXPECT_NEAR(quad.color.r, 0.5f, kImageTolerance);
  EXPECT_NEAR(quad.color.g, 0.25f, kImageTolerance);
  EXPECT_NEAR(quad.color.b, 0.1f, kImageTolerance);
  // 20 units at 1.5 pixels each.
  EXPECT_NEAR(quad.cornerRadius, 30, kImageTolerance);
  // Without a sprite the quad is still drawn, in plain colour.
  EXPECT_EQ(quad.texture, nullptr);
  EXPECT_NEAR(quad.rect.width, kRect.width, kImageTolerance);
}

TEST(ImageDraw, InvisibleImageDrawsNothing) {
  Image image;
  image.color.a = 0;
  EXPECT_TRUE(Drawn(image).quads.empty());
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  float amount;
  // When false, no quad is expected and visible is not read.
  bool drawn;
  UiRect visible;  // the part of kRect the clip lets through
};

// With y growing downwards, filling half of the 100 pixels from the bottom leaves y 250 to 300.
// None ignores its amount of 0.3, and an amount of 3 counts as 1.
const FillCase kFillCases[] = {
    {"Full", Image::FillMethod::None, 0.3f, true, kRect},
    {"QuarterFromTheLeft", Image::FillMethod::Horizontal, 0.25f, true, {100, 200, 100, 100}},
    {"HalfFromTheBottom", Image::FillMethod::Vertical, 0.5f, true, {100, 250, 400, 50}},
    {"EmptyDrawsNothing", Image::FillMethod::Horizontal, 0, false, {}},
    {"OverfullIsFull", Image::FillMethod::Vertical, 3, true, kRect},
};

class ImageFill : public testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, ClipShowsTheFilledPart) {
  const FillCase& c = GetParam();
  Image image;
  image.fillMethod = c.method;
  image.fillAmount = c.amount;
  const UiDrawList list = Drawn(image);
  if (!c.drawn) {
    EXPECT_TRUE(list.quads.empty());
    return;
  }
  ASSERT_EQ(list.quads.size(), 1u);
  // The fill may sit in the clip while the rectangle stays whole, so only their overlap tells what
  // is seen.
  const UiRect visible = list.quads[0].rect.Intersect(list.quads[0].clip);
  EXPECT_NEAR(visible.x, c.visible.x, kImageTolerance);
  EXPECT_NEAR(visible.y, c.visible.y, kImageTolerance);
  EXPECT_NEAR(visible.width, c.visible.width, kImageTolerance);
  EXPECT_NEAR(visible.height, c.visible.height, kImageTolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageFill, testing::ValuesIn(kFillCases),
                         [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(ImageDraw, PreserveAspectCentresThePicture) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "wide";
  // A 2:1 picture in a 400 x 100 rectangle is limited by the height: it becomes 200 x 100, and
  // half of the spare 200 pixels moves x from 100 to 200.
  sprite->texture = engine::Texture::Solid(2, 1, 0xFFFFFFFFu);
  Image image;
  image.sprite = sprite;
  image.preserveAspect = true;
  const engine::UiQuad quad = Drawn(image).quads.at(0);
  // The quad holds a plain pointer; the local sprite keeps the texture alive for this comparison.
  EXPECT_EQ(quad.texture, sprite->texture.get());
  EXPECT_NEAR(quad.rect.width, 200, kImageTolerance);
  EXPECT_NEAR(quad.rect.height, 100, kImageTolerance);
  EXPECT_NEAR(quad.rect.x, 200, kImageTolerance);
}

}  // namespace
