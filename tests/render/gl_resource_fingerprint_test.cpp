#include <gtest/gtest.h>

#include <memory>

#include "platform/render/gl/resource_fingerprint.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine::gl {
namespace {

TEST(ResourceFingerprint, EqualPicturesMatchAndDifferentOnesDoNot) {
  auto red = Texture::Solid(8, 8, 0xff0000ffu);
  auto sameRed = Texture::Solid(8, 8, 0xff0000ffu);
  auto blue = Texture::Solid(8, 8, 0x0000ffffu);
  auto wider = Texture::Solid(16, 4, 0xff0000ffu);
  EXPECT_EQ(Fingerprint(*red), Fingerprint(*sameRed));
  EXPECT_NE(Fingerprint(*red), Fingerprint(*blue));
  EXPECT_NE(Fingerprint(*red), Fingerprint(*wider));
  sameRed->smooth = !sameRed->smooth;
  EXPECT_NE(Fingerprint(*red), Fingerprint(*sameRed));
}

TEST(ResourceFingerprint, MeshesOfOtherShapesDiffer) {
  EXPECT_EQ(Fingerprint(*Mesh::Box()), Fingerprint(*Mesh::Box()));
  EXPECT_NE(Fingerprint(*Mesh::Box()), Fingerprint(*Mesh::Box({2, 1, 1})));
  EXPECT_NE(Fingerprint(*Mesh::Box()), Fingerprint(*Mesh::Sphere()));
}

TEST(ResourceFingerprint, EmptyAssetsHaveAFingerprintToo) {
  Texture empty;
  Mesh nothing;
  EXPECT_EQ(Fingerprint(empty), Fingerprint(Texture{}));
  EXPECT_EQ(Fingerprint(nothing), Fingerprint(Mesh{}));
}

}  // namespace
}  // namespace engine::gl
