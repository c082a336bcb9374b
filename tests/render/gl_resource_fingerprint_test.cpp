/*
 * Checks the number by which the drawing side tells whether a picture or mesh has changed. Each
 * test makes assets, alters one property and compares fingerprints, which must depend on content
 * and not on the object's address.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/gl/resource_fingerprint.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine::gl {
namespace {

TEST(ResourceFingerprint, EqualPicturesMatchAndDifferentOnesDoNot) {
  auto red = Texture::Solid(8, 8, 0xff0000ffu);
  auto sameRed = Texture::Solid(8, 8, 0xff0000ffu);
  auto blue = Texture::Solid(8, 8, 0x0000ffffu);
  // 16 by 4 holds the same 64 pixels of the same colour as 8 by 8, so the dimensions must count as
  // well as the bytes.
  auto wider = Texture::Solid(16, 4, 0xff0000ffu);
  EXPECT_EQ(Fingerprint(*red), Fingerprint(*sameRed));
  EXPECT_NE(Fingerprint(*red), Fingerprint(*blue));
  EXPECT_NE(Fingerprint(*red), Fingerprint(*wider));
  // Same pixels, other filtering: the setting is part of the picture.
  sameRed->smooth = !sameRed->smooth;
  EXPECT_NE(Fingerprint(*red), Fingerprint(*sameRed));
}

// The drawing side frees a refillable picture's pixels after upload: the fingerprint must
// not change with them, or the picture would be uploaded again every frame.
TEST(ResourceFingerprint, ARefillablePictureKeepsItsFingerprintWhenItsPixelsAreFreed) {
  Texture atlas;
  atlas.format = Texture::Format::Coverage;
  atlas.width = atlas.height = 8;
  atlas.pixels.assign(atlas.ByteCount(), 0x80);
  atlas.refill = [](Texture& t) { t.pixels.assign(t.ByteCount(), 0x80); };
  const uint64_t uploaded = Fingerprint(atlas);
  atlas.pixels.clear();
  EXPECT_EQ(Fingerprint(atlas), uploaded);
  // The pixels are still empty here, so the size alone has to make the difference.
  atlas.height = 16;
  EXPECT_NE(Fingerprint(atlas), uploaded) << "a grown atlas is a new picture";
}

TEST(ResourceFingerprint, MeshesOfOtherShapesDiffer) {
  // Two boxes made separately must match, which a fingerprint of the address would not give.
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
