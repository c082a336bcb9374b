/*
 * Checks the choice of a detail level from a size in pixels, and the swap of a mesh for its
 * coarser version. DetailForPixels gives the level and AtDetail takes a mesh and a level, handing
 * back the same pointer where there is nothing coarser to offer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/level_of_detail.h"
#include "platform/render/mesh.h"

namespace engine::gl {
namespace {

struct PixelsCase {
  float pixels;
  Detail detail;
};

class DetailForPixelsTest : public ::testing::TestWithParam<PixelsCase> {};

TEST_P(DetailForPixelsTest, SmallerOnScreenMeansCoarser) { EXPECT_EQ(DetailForPixels(GetParam().pixels), GetParam().detail); }

// The cases sit on both sides of each step: 64 is still full and 63 medium, 24 still medium and 23
// low. A negative size counts as low. Tests are named by index, because a minus sign or a point is
// not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Sizes, DetailForPixelsTest,
                         ::testing::Values(PixelsCase{500, Detail::Full}, PixelsCase{64, Detail::Full},
                                           PixelsCase{63, Detail::Medium}, PixelsCase{24, Detail::Medium},
                                           PixelsCase{23, Detail::Low}, PixelsCase{0, Detail::Low},
                                           PixelsCase{-1, Detail::Low}),
                         [](const auto& info) { return "Pixels" + std::to_string(info.index); });

class AtDetailTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AtDetailTest, CoarserVersionsKeepTheShapesSizeWithFewerTriangles) {
  const Mesh* full = Mesh::Primitive(GetParam()).get();
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(AtDetail(full, Detail::Full), full);
  const Mesh* medium = AtDetail(full, Detail::Medium);
  const Mesh* low = AtDetail(full, Detail::Low);
  EXPECT_LT(medium->indices.size(), full->indices.size());
  EXPECT_LT(low->indices.size(), medium->indices.size());
  // The bounds have to agree, or a shape would change size when its level changes.
  for (const Mesh* coarse : {medium, low}) {
    EXPECT_NEAR(coarse->boundsMax().y, full->boundsMax().y, 1e-4f);
    EXPECT_NEAR(coarse->boundsMin().y, full->boundsMin().y, 1e-4f);
    EXPECT_NEAR(coarse->boundsMax().x, full->boundsMax().x, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, AtDetailTest, ::testing::Values("sphere", "capsule", "cylinder"),
                         [](const auto& info) { return info.param; });

TEST(AtDetail, ShapesWithoutCoarserVersionsStayAsTheyAre) {
  const Mesh* box = Mesh::Primitive("box").get();
  EXPECT_EQ(AtDetail(box, Detail::Low), box);
  // The same shape as the shared sphere but a mesh of its own: coarser versions belong to the
  // shared primitives, not to anything round.
  auto ownSphere = Mesh::Sphere();
  EXPECT_EQ(AtDetail(ownSphere.get(), Detail::Low), ownSphere.get());
  EXPECT_EQ(AtDetail(nullptr, Detail::Low), nullptr);
}

}  // namespace
}  // namespace engine::gl
