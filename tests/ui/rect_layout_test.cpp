/*
 * Checks where anchored rectangles land in screen pixels, on several screen shapes and with a safe
 * area, and which sides an image carries out to the screen's edge. A test places a rectangle in
 * canvas units, with y pointing up, and compares it with screenRect(), which counts pixels down
 * from the top-left. The parameterised suites take the screen or the anchors from a table row.
 * Screen size and safe area are shared static state, so they are set before a rectangle is read
 * and put back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "ui/ui_fixture.h"

namespace {

using engine::RectLayout;
using engine::UiRect;
using engine::Vector2;

constexpr float kLayoutTolerance = 0.01f;

// One screen shape and the scale it must give. For TabletHalfWay the ratios are 1536 / 1080 =
// 1.4222 and 2048 / 1920 = 1.0667, and the root of their product is 1.23168.
struct ScreenCase {
  const char* name;
  int width, height;
  float match;         // 0 match width, 1 match height
  float expectedScale;  // canvas units to pixels
};

// A phone at the reference size, a tall thin phone matched by width, and a tablet
// blending width and height (geometric mean of the two ratios).
const ScreenCase kScreens[] = {
    {"ReferencePhone", 1080, 1920, 0, 1.0f},
    {"TallPhoneByWidth", 720, 1600, 0, 720.f / 1080},
    {"TabletHalfWay", 1536, 2048, 0.5f, 1.23168f},
    {"TabletByHeight", 1536, 2048, 1, 2048.f / 1920},
};

class RectLayoutOnScreens : public UiTest, public testing::WithParamInterface<ScreenCase> {
 protected:
  // The base runs first: it creates the canvas that canvas() returns, and it sets the screen to
  // 1080 by 1920, which would overwrite the row's size if it came later.
  void SetUp() override {
    UiTest::SetUp();
    const ScreenCase& screen = GetParam();
    engine::Screen::SetSize(screen.width, screen.height);
    canvas().matchWidthOrHeight = screen.match;
  }
  float scale() const { return GetParam().expectedScale; }
  float width() const { return static_cast<float>(GetParam().width); }
  float height() const { return static_cast<float>(GetParam().height); }
};

void ExpectRect(const UiRect& actual, const UiRect& expected) {
  EXPECT_NEAR(actual.x, expected.x, kLayoutTolerance);
  EXPECT_NEAR(actual.y, expected.y, kLayoutTolerance);
  EXPECT_NEAR(actual.width, expected.width, kLayoutTolerance);
  EXPECT_NEAR(actual.height, expected.height, kLayoutTolerance);
}

TEST_P(RectLayoutOnScreens, CanvasScaleFollowsTheMatchSetting) {
  EXPECT_NEAR(canvas().scaleFactor(), scale(), 1e-4f);
  EXPECT_NEAR(canvas().size().x * scale(), width(), kLayoutTolerance);
  EXPECT_NEAR(canvas().size().y * scale(), height(), kLayoutTolerance);
}

TEST_P(RectLayoutOnScreens, CornerRectangleKeepsItsInsetFromTopRight) {
  RectLayout& badge = Rect("Badge", {1, 1}, {200, 100}, {-40, -40});
  badge.pivot = {1, 1};
  const float s = scale();
  // The pivot is the badge's own top-right corner, so its right edge lies 40 units in and its left
  // edge 40 + 200 = 240. The position's y of -40 points down, hence 40 from the top.
  ExpectRect(badge.screenRect(), {width() - 240 * s, 40 * s, 200 * s, 100 * s});
}

TEST_P(RectLayoutOnScreens, BarStretchedAlongTheBottomEdge) {
  RectLayout& bar = Rect("Bar", {0, 0}, {-100, 150}, {0, 20});
  // Anchors apart on x make sizeDelta.x a difference from the parent's width, so -100 leaves 50
  // units at either end. On y the anchors coincide and 150 is the height itself, with the top 20 +
  // 150 = 170 units above the bottom.
  bar.anchorMax = {1, 0};
  bar.pivot = {0.5f, 0};
  const float s = scale();
  ExpectRect(bar.screenRect(), {50 * s, height() - 170 * s, width() - 100 * s, 150 * s});
}

TEST_P(RectLayoutOnScreens, CentredRectangleStaysCentred) {
  RectLayout& panel = Rect("Panel", {0.5f, 0.5f}, {600, 400});
  const float s = scale();
  ExpectRect(panel.screenRect(), {(width() - 600 * s) / 2, (height() - 400 * s) / 2, 600 * s, 400 * s});
}

TEST_P(RectLayoutOnScreens, InsetFromParentEdgesWhateverThePivot) {
  for (Vector2 pivot : {Vector2{0, 0}, Vector2{0.5f, 0.5f}, Vector2{1, 0.25f}}) {
    RectLayout& label = Rect("Label", {0.5f, 0.5f}, {10, 10});
    // Set before the insets: the position places the pivot, so changing the pivot later would move
    // the rectangle.
    label.pivot = pivot;
    label.SetInsetAndSizeFromParentEdge(RectLayout::Edge::Left, 30, 200);
    label.SetInsetAndSizeFromParentEdge(RectLayout::Edge::Top, 50, 80);
    const float s = scale();
    ExpectRect(label.screenRect(), {30 * s, 50 * s, 200 * s, 80 * s});
    // The same label is now tied to the opposite edges, so these calls must replace what the first
    // pair set. Inset 10 plus size 300 puts its left edge 310 units from the right.
    label.SetInsetAndSizeFromParentEdge(RectLayout::Edge::Right, 10, 300);
    label.SetInsetAndSizeFromParentEdge(RectLayout::Edge::Bottom, 20, 60);
    ExpectRect(label.screenRect(), {width() - 310 * s, height() - 80 * s, 300 * s, 60 * s});
  }
}

TEST_P(RectLayoutOnScreens, ChildPlacedInsideItsParent) {
  RectLayout& panel = Rect("Panel", {0, 1}, {500, 300}, {100, -200});
  panel.pivot = {0, 1};
  // Stretched over the panel but 20 units smaller both ways, which leaves 10 on a side: the
  // panel's corner at (100, 200) gives (110, 210), and 500 by 300 gives 480 by 280.
  RectLayout& inner = Rect("Inner", {0, 0}, {-20, -20}, {}, &panel.gameObject());
  inner.anchorMax = {1, 1};
  const float s = scale();
  ExpectRect(inner.screenRect(), {110 * s, 210 * s, 480 * s, 280 * s});
}

// A notch above and a home bar below: corner and stretched elements move inside the safe
// area; a canvas that keeps to every edge (a backdrop) ignores it.
TEST_P(RectLayoutOnScreens, CornersAndEdgesStayInsideTheSafeArea) {
  const engine::Screen::Insets insets{12, 90, 30, 60};
  engine::Screen::SetSafeArea(insets);
  RectLayout& badge = Rect("Badge", {1, 1}, {200, 100}, {-40, -40});
  badge.pivot = {1, 1};
  RectLayout& bar = Rect("Bar", {0, 0}, {0, 150}, {0, 0});
  bar.anchorMax = {1, 0};
  bar.pivot = {0.5f, 0};
  const float s = scale();
  // Insets are in pixels and stay unscaled, while the rectangle's own offsets are multiplied by
  // the scale.
  ExpectRect(badge.screenRect(), {width() - insets.right - 240 * s, insets.top + 40 * s, 200 * s, 100 * s});
  ExpectRect(bar.screenRect(), {insets.left, height() - insets.bottom - 150 * s, width() - insets.left - insets.right, 150 * s});

  canvas().keepInSafeArea = false;
  ExpectRect(bar.screenRect(), {0, height() - 150 * s, width(), 150 * s});
  // The fixture's TearDown restores the screen size but makes no call for the insets, so they are
  // cleared here for the next test.
  engine::Screen::SetSafeArea({});
}

INSTANTIATE_TEST_SUITE_P(Screens, RectLayoutOnScreens, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

class RectLayoutTest : public UiTest {};

TEST_F(RectLayoutTest, ScaleShrinksTowardsThePivot) {
  RectLayout& button = Rect("Button", {0, 1}, {200, 100}, {100, -100});
  button.pivot = {0, 1};
  button.transform().SetLocalScale({0.5f, 0.5f, 1});
  // The scale is 1 on this screen. The top-left pivot stays at (100, 100) while 200 by 100 halves.
  ExpectRect(button.screenRect(), {100, 100, 100, 50});
  // The pixels per unit shrink with it, so texts and corners shrink too.
  EXPECT_NEAR(engine::ScreenBoxOf(button.transform()).pixelsPerUnit, 0.5f, 1e-5f);
}

TEST_F(RectLayoutTest, OffsetsRoundTripThroughAnchorsAndSize) {
  RectLayout& r = Rect("R", {0.5f, 0.5f}, {200, 100}, {10, 20});
  r.pivot = {0.25f, 0.75f};
  // offsetMin is the position minus size times pivot: 10 - 200 * 0.25 = -40 and 20 - 100 * 0.75 =
  // -55. offsetMax adds the rest of the size and gives 160 and 45.
  EXPECT_EQ(r.offsetMin(), (Vector2{10 - 50, 20 - 75}));
  EXPECT_EQ(r.offsetMax(), (Vector2{10 + 150, 20 + 25}));
  // Moving one corner must leave the other alone, so the size ends as the distance between them:
  // 200 across and 50 + 100 = 150 up.
  r.SetOffsetMin({-100, -100});
  r.SetOffsetMax({100, 50});
  EXPECT_NEAR(r.sizeDelta.x, 200, 1e-4f);
  EXPECT_NEAR(r.sizeDelta.y, 150, 1e-4f);
  EXPECT_NEAR(r.offsetMin().x, -100, 1e-4f);
  EXPECT_NEAR(r.offsetMax().y, 50, 1e-4f);
}

TEST_F(RectLayoutTest, OutsideACanvasItHasNoScreenRectangle) {
  engine::GameObject& loose = world().CreateObject("Loose");
  auto* layout = loose.AddComponent<RectLayout>();
  const UiRect rect = layout->screenRect();
  EXPECT_EQ(rect.width, 0);
  EXPECT_EQ(rect.height, 0);
  EXPECT_EQ(layout->canvas(), nullptr);
}

}  // namespace

struct BackdropCase {
  const char* name;
  bool reachScreenEdges;
  engine::Vector2 anchorMin, anchorMax;
  // Which sides are drawn out to the screen's edge: left, top, right, bottom.
  bool left, top, right, bottom;
};

class BackdropEdgesTest : public UiTest, public testing::WithParamInterface<BackdropCase> {
 protected:
  static float width() { return static_cast<float>(kScreenWidth); }
  static float height() { return static_cast<float>(kScreenHeight); }
};

// Only the sides that meet the safe area's edge carry on to the screen's edge.
TEST_P(BackdropEdgesTest, ABackdropReachesTheScreenEdgesItsRectangleMeets) {
  const BackdropCase& c = GetParam();
  const engine::Screen::Insets insets{12, 90, 30, 60};
  engine::Screen::SetSafeArea(insets);
  // With no size of its own the rectangle equals the area between its anchors, so the anchors
  // alone decide which sides meet the safe area's edge.
  RectLayout& backdrop = Rect("Backdrop", {0, 0}, {0, 0});
  backdrop.anchorMin = c.anchorMin;
  backdrop.anchorMax = c.anchorMax;
  auto* image = backdrop.gameObject().AddComponent<engine::Image>();
  image->reachScreenEdges = c.reachScreenEdges;
  const engine::UiRect laid = backdrop.screenRect();
  engine::UiDrawList list;
  list.Clear(kScreenWidth, kScreenHeight);
  image->Draw(list, laid, 1);
  ASSERT_EQ(list.quads.size(), 1u);
  const engine::UiRect drawn = list.quads[0].rect;
  // A side that carries on is expected at the screen's edge, any other where the layout put it.
  // BottomHalf has its upper anchor at 0.5, so its top stays while the other three sides extend.
  EXPECT_NEAR(drawn.x, c.left ? 0 : laid.x, 1e-3f);
  EXPECT_NEAR(drawn.y, c.top ? 0 : laid.y, 1e-3f);
  EXPECT_NEAR(drawn.xMax(), c.right ? width() : laid.xMax(), 1e-3f);
  EXPECT_NEAR(drawn.yMax(), c.bottom ? height() : laid.yMax(), 1e-3f);
  engine::Screen::SetSafeArea({});
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, BackdropEdgesTest,
    testing::Values(BackdropCase{"WholeCanvas", true, {0, 0}, {1, 1}, true, true, true, true},
                    BackdropCase{"NotABackdrop", false, {0, 0}, {1, 1}, false, false, false, false},
                    BackdropCase{"BottomHalf", true, {0, 0}, {1, 0.5f}, true, false, true, true},
                    BackdropCase{"Inset", true, {0.1f, 0.1f}, {0.9f, 0.9f}, false, false, false, false}),
    [](const testing::TestParamInfo<BackdropCase>& info) { return std::string(info.param.name); });
