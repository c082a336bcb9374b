/*
 * Turns lists of UI quads into vertices and draw runs and checks both. The helpers build quads
 * with a full-screen clip and wrap them in a draw list, and BuildUiBatch fills a batch whose runs
 * point into one shared vertex array. The tests cover when a run ends, which quads produce
 * nothing, and what each vertex carries.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/ui_batcher.h"

namespace engine::gl {
namespace {

constexpr float kScreenWidth = 540, kScreenHeight = 960;

// The clip covers the whole screen, so a test that needs a narrower one changes it afterwards.
UiQuad Quad(UiRect rect, const Texture* texture = nullptr) {
  UiQuad quad;
  quad.rect = rect;
  quad.texture = texture;
  quad.clip = {0, 0, kScreenWidth, kScreenHeight};
  return quad;
}

UiDrawList List(std::initializer_list<UiQuad> quads) {
  UiDrawList list;
  list.Clear(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
  // Assigned after Clear, so nothing Clear does to the list can drop the quads.
  list.quads = quads;
  return list;
}

TEST(UiBatcher, QuadsSharingAPictureAndClipDrawTogetherInOrder) {
  // Runs are told apart by texture address, so two default-built textures are enough.
  Texture atlas, panel;
  UiBatch batch;
  BuildUiBatch(List({Quad({0, 0, 10, 10}, &atlas), Quad({10, 0, 10, 10}, &atlas), Quad({0, 0, 50, 50}, &panel),
                     Quad({20, 0, 10, 10}, &atlas)}),
               batch);
  ASSERT_EQ(batch.runs.size(), 3u);
  EXPECT_EQ(batch.runs[0].texture, &atlas);
  EXPECT_EQ(batch.runs[0].vertexCount, 12u);
  EXPECT_EQ(batch.runs[1].texture, &panel);
  // Draw order wins over fewer draws: the last glyph must cover the panel.
  EXPECT_EQ(batch.runs[2].texture, &atlas);
  // Each quad takes 6 vertices: the two atlas quads fill 0 to 11, the panel 12 to 17, and the last
  // glyph starts at 18.
  EXPECT_EQ(batch.runs[2].firstVertex, 18u);
  EXPECT_EQ(batch.vertices.size(), 24u);
}

// Both quads have a null texture, so the clip alone must split them.
TEST(UiBatcher, AnotherClipStartsAnotherRun) {
  UiQuad clipped = Quad({0, 0, 10, 10});
  clipped.clip = {0, 0, 5, 10};
  UiBatch batch;
  BuildUiBatch(List({Quad({0, 0, 10, 10}), clipped}), batch);
  ASSERT_EQ(batch.runs.size(), 2u);
  EXPECT_FLOAT_EQ(batch.runs[1].clip.width, 5);
}

struct SkippedCase {
  std::string name;
  UiQuad quad;
};

// Takes the quad by value and returns the changed copy, so a case can be written as one
// expression. The lambdas capture nothing, which lets them convert to the function pointer.
UiQuad With(UiQuad quad, void (*change)(UiQuad&)) {
  change(quad);
  return quad;
}

class UiBatcherSkipTest : public ::testing::TestWithParam<SkippedCase> {};

TEST_P(UiBatcherSkipTest, InvisibleQuadsAreLeftOut) {
  UiBatch batch;
  BuildUiBatch(List({GetParam().quad}), batch);
  EXPECT_TRUE(batch.runs.empty());
  EXPECT_TRUE(batch.vertices.empty());
}

// A quad is dropped for its size, its alpha or its clip. In ClippedAway the quad ends at 10 while
// its clip begins at 20, so nothing overlaps.
INSTANTIATE_TEST_SUITE_P(
    Quads, UiBatcherSkipTest,
    ::testing::Values(SkippedCase{"NoWidth", Quad({5, 5, 0, 10})}, SkippedCase{"NegativeHeight", Quad({5, 5, 10, -3})},
                      SkippedCase{"Transparent", With(Quad({0, 0, 10, 10}), [](UiQuad& q) { q.color.a = 0; })},
                      SkippedCase{"ClippedAway", With(Quad({0, 0, 10, 10}), [](UiQuad& q) { q.clip = {20, 20, 5, 5}; })},
                      SkippedCase{"EmptyClip", With(Quad({0, 0, 10, 10}), [](UiQuad& q) { q.clip = {}; })}),
    [](const auto& info) { return info.param.name; });

TEST(UiBatcher, CornersCarryTheirPlaceTextureAndShape) {
  UiQuad quad = Quad({100, 200, 40, 20});
  // Position first, then size: v runs from 0.5 to 0.5 + 0.25 = 0.75, as the last checks expect.
  quad.uv = {0.25f, 0.5f, 0.5f, 0.25f};
  // The shorter side is 20, so the radius of 50 comes out as 10.
  quad.cornerRadius = 50;
  quad.color = {1, 0.5f, 0, 0.8f};
  UiBatch batch;
  BuildUiBatch(List({quad}), batch);
  ASSERT_EQ(batch.vertices.size(), 6u);
  float minX = 1e9f, maxX = -1e9f, minV = 1e9f, maxV = -1e9f;
  for (const UiVertex& v : batch.vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minV = std::min(minV, v.v);
    maxV = std::max(maxV, v.v);
    // The top-left corner of the screen rectangle shows the top-left of the texture part.
    if (v.x == 100 && v.y == 200) {
      EXPECT_FLOAT_EQ(v.u, 0.25f);
      EXPECT_FLOAT_EQ(v.v, 0.5f);
      // Offsets are measured from the quad's centre at (120, 210), which puts the corner at (100,
      // 200) at (-20, -10).
      EXPECT_FLOAT_EQ(v.offsetX, -20);
      EXPECT_FLOAT_EQ(v.offsetY, -10);
    }
    // Half sizes, radius and colour are the same on all six vertices; only position, texture
    // coordinates and offset differ between corners.
    EXPECT_FLOAT_EQ(v.halfWidth, 20);
    EXPECT_FLOAT_EQ(v.halfHeight, 10);
    // A radius past half the shorter side would eat the quad: it is clamped.
    EXPECT_FLOAT_EQ(v.radius, 10);
    EXPECT_FLOAT_EQ(v.a, 0.8f);
  }
  EXPECT_FLOAT_EQ(minX, 100);
  EXPECT_FLOAT_EQ(maxX, 140);
  EXPECT_FLOAT_EQ(minV, 0.5f);
  EXPECT_FLOAT_EQ(maxV, 0.75f);
}

}  // namespace
}  // namespace engine::gl
