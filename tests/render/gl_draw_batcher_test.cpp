/*
 * Checks how draws are sorted and grouped into batches. A test adds a key, an instance and a
 * distance for each draw, calls Build, then reads the batches, whose firstInstance and
 * instanceCount point into the sorted instance list. Build has to come between adding and reading.
 * Instances carry a number as a tag, so a test can tell where each one went; where a full order is
 * expected, the tags are numbered in that order and the draws are added in another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl/draw_batcher.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine::gl {
namespace {

// Marks an instance so its place after sorting can be read back.
InstanceData Tagged(float tag) {
  // The braces zero the remaining fields, so the instances differ in nothing but the tag.
  InstanceData instance{};
  instance.params = {tag, 0, 0, 0};
  return instance;
}

std::vector<float> Tags(const DrawBatcher& batcher) {
  std::vector<float> tags;
  for (const auto& instance : batcher.instances()) tags.push_back(instance.params.x);
  return tags;
}

class DrawBatcherTest : public ::testing::Test {
 protected:
  Mesh box_, sphere_;
  Texture picture_, otherPicture_;
  DrawBatcher batcher_;
};

TEST_F(DrawBatcherTest, SameMeshAndShaderShareOneBatchWhateverTheirOrder) {
  // Boxes and spheres alternate, so joining just the neighbours as added would give 600 batches
  // instead of 2.
  for (int i = 0; i < 300; ++i) {
    batcher_.Add({&box_, ShaderKind::Toon}, Tagged(static_cast<float>(i)), 1);
    batcher_.Add({&sphere_, ShaderKind::Toon}, Tagged(1000.f + static_cast<float>(i)), 1);
  }
  batcher_.Build();
  ASSERT_EQ(batcher_.batches().size(), 2u);
  for (const DrawBatch& batch : batcher_.batches()) EXPECT_EQ(batch.instanceCount, 300u);
  EXPECT_EQ(batcher_.instances().size(), 600u);
}

TEST_F(DrawBatcherTest, InstancesOfABatchStayTogetherInSceneOrder) {
  // The second box is nearer than the first (5, then 1) and the second sphere farther (5, then 9),
  // so sorting opaque work by distance in either direction would turn one of the pairs round.
  batcher_.Add({&box_, ShaderKind::Toon}, Tagged(0), 5);
  batcher_.Add({&sphere_, ShaderKind::Toon}, Tagged(1), 5);
  batcher_.Add({&box_, ShaderKind::Toon}, Tagged(2), 1);
  batcher_.Add({&sphere_, ShaderKind::Toon}, Tagged(3), 9);
  batcher_.Build();
  ASSERT_EQ(batcher_.batches().size(), 2u);
  const auto tags = Tags(batcher_);
  for (const DrawBatch& batch : batcher_.batches()) {
    const float first = tags[batch.firstInstance];
    const float second = tags[batch.firstInstance + 1];
    EXPECT_LT(first, second) << "instances of one batch keep the order they were added in";
    // Boxes carry tags 0 and 2, spheres 1 and 3. A batch holding one of each would show a
    // difference of 1 or 3.
    EXPECT_EQ(static_cast<int>(second - first), 2) << "both instances of the batch belong to it";
  }
}

struct SplitCase {
  std::string name;
  DrawKey second;  // compared with a toon box without texture in the opaque queue
  bool sameBatch;
};

class DrawBatcherSplitTest : public ::testing::TestWithParam<SplitCase> {};

// Keys hold plain pointers and the cases below are made outside any fixture, so the assets they
// point to need to live as long as the program.
Mesh gBox, gSphere;
Texture gPicture;

// The first draw stays the same and each case but SameKey changes one field of the key, so a
// failure names the field that was ignored.
TEST_P(DrawBatcherSplitTest, KeysDecideWhetherTwoDrawsShareABatch) {
  DrawBatcher batcher;
  batcher.Add({&gBox, ShaderKind::Toon, nullptr, RenderQueue::Opaque}, Tagged(0), 1);
  batcher.Add(GetParam().second, Tagged(1), 1);
  batcher.Build();
  EXPECT_EQ(batcher.batches().size(), GetParam().sameBatch ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DrawBatcherSplitTest,
    ::testing::Values(SplitCase{"SameKey", {&gBox, ShaderKind::Toon, nullptr, RenderQueue::Opaque}, true},
                      SplitCase{"OtherMesh", {&gSphere, ShaderKind::Toon, nullptr, RenderQueue::Opaque}, false},
                      SplitCase{"OtherShader", {&gBox, ShaderKind::Wall, nullptr, RenderQueue::Opaque}, false},
                      SplitCase{"Outline", {&gBox, ShaderKind::Outline, nullptr, RenderQueue::Opaque}, false},
                      SplitCase{"OtherTexture", {&gBox, ShaderKind::Toon, &gPicture, RenderQueue::Opaque}, false},
                      SplitCase{"OtherQueue", {&gBox, ShaderKind::Toon, nullptr, RenderQueue::Transparent}, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(DrawBatcherTest, QueuesDrawOpaqueThenShadowsThenSeeThroughThenOverlays) {
  // Added in the reverse of the queue order. The last argument is the distance: of the two
  // overlays the one at 90 carries tag 3 and must come before the one at 50.
  batcher_.Add({&box_, ShaderKind::Text, nullptr, RenderQueue::Overlay}, Tagged(4), 50);
  batcher_.Add({&box_, ShaderKind::Text, nullptr, RenderQueue::Overlay}, Tagged(3), 90);
  batcher_.Add({&box_, ShaderKind::Particle, nullptr, RenderQueue::Transparent}, Tagged(2), 1);
  batcher_.Add({&box_, ShaderKind::Shadow, nullptr, RenderQueue::Shadow}, Tagged(1), 1);
  batcher_.Add({&box_, ShaderKind::Toon, nullptr, RenderQueue::Opaque}, Tagged(0), 1);
  batcher_.Build();
  // Overlays among themselves back to front, like see-through work.
  EXPECT_EQ(Tags(batcher_), (std::vector<float>{0, 1, 2, 3, 4}));
}

TEST_F(DrawBatcherTest, OutlinesDrawAfterEveryOpaqueBody) {
  // The outline's key leaves the queue at its default just as the two bodies do, so the shader
  // kind has to put it behind them, yet still ahead of the shadow queue.
  batcher_.Add({&box_, ShaderKind::Outline}, Tagged(2), 1);
  batcher_.Add({&box_, ShaderKind::Toon}, Tagged(0), 1);
  batcher_.Add({&sphere_, ShaderKind::Wall}, Tagged(1), 1);
  batcher_.Add({&box_, ShaderKind::Shadow, nullptr, RenderQueue::Shadow}, Tagged(3), 1);
  batcher_.Build();
  EXPECT_EQ(Tags(batcher_), (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(DrawBatcherTest, SeeThroughWorkDrawsBackToFront) {
  // Tags follow falling distance: 30, 10, 1. Grouping by picture would save a batch but paint the
  // nearest card before the middle one, and blending depends on that order.
  batcher_.Add({&box_, ShaderKind::Unlit, &picture_, RenderQueue::Transparent}, Tagged(2), 1);
  batcher_.Add({&box_, ShaderKind::Unlit, &picture_, RenderQueue::Transparent}, Tagged(0), 30);
  batcher_.Add({&box_, ShaderKind::Unlit, &otherPicture_, RenderQueue::Transparent}, Tagged(1), 10);
  batcher_.Build();
  EXPECT_EQ(Tags(batcher_), (std::vector<float>{0, 1, 2}));
  // The far and near pictures share a key but a different picture lies between them.
  EXPECT_EQ(batcher_.batches().size(), 3u);
}

TEST_F(DrawBatcherTest, NeighbouringSeeThroughDrawsOfOneKeyMerge) {
  // Fifty different distances do not split the batch, since after sorting no draw with another key
  // lies between them.
  for (int i = 0; i < 50; ++i)
    batcher_.Add({&box_, ShaderKind::Particle, nullptr, RenderQueue::Transparent}, Tagged(0), static_cast<float>(i));
  batcher_.Build();
  ASSERT_EQ(batcher_.batches().size(), 1u);
  EXPECT_EQ(batcher_.batches()[0].instanceCount, 50u);
}

TEST_F(DrawBatcherTest, ClearForgetsTheLastFrame) {
  batcher_.Add({&box_, ShaderKind::Toon}, Tagged(0), 1);
  batcher_.Build();
  batcher_.Clear();
  // Built a second time because the lists are read after Build: draws left over from before Clear
  // would show up again here.
  batcher_.Build();
  EXPECT_TRUE(batcher_.batches().empty());
  EXPECT_TRUE(batcher_.instances().empty());
}

}  // namespace
}  // namespace engine::gl
