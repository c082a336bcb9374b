/*
 * Checks the 4x4 matrix against independent ways of reaching the same result: composed parts,
 * quaternion rotation, inverses and known points of the projections. Most comparisons use the
 * shared tolerance, while the translation shortcut must match the full product bit for bit.
 * Together the tests fix the conventions that other code relies on: column-major storage, column
 * vectors, and a view that looks along +z.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/math_expect.h"
#include "platform/base/math/matrix.h"

namespace engine {
namespace {

// Complements the Vector3 overload from the shared header; the element number printed is the index
// into the column-major array.
void ExpectNear(const Matrix4x4& expected, const Matrix4x4& actual) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(expected.m[i], actual.m[i], kMathTolerance) << "element " << i << "\n" << actual;
  }
}

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// Every scale here is non-zero, so each pose can be inverted. The second and third are also used
// by index as parents further down.
const Pose kPoses[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{1, -2, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3}},
    {{-5, 0.25f, 8}, Quaternion::Euler(-80, 190, 10), {0.1f, 0.1f, 4}},
};

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
  for (const Pose& pose : kPoses) {
    const Matrix4x4 trs = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
    // Both orders are tried, because matrix multiplication does not commute.
    ExpectNear(Matrix4x4::Identity(), trs * trs.Inverse());
    ExpectNear(Matrix4x4::Identity(), trs.Inverse() * trs);
  }
}

TEST(Matrix4x4Test, TrsMatchesScaleRotateTranslate) {
  const Vector3 point{0.3f, -1.5f, 2};
  for (const Pose& pose : kPoses) {
    const Matrix4x4 trs = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
    // The point is scaled first, then rotated, then moved.
    const Vector3 expected = pose.rotation * Vector3::Scale(point, pose.scale) + pose.position;
    ExpectNear(expected, trs.MultiplyPoint(point));
    // Skipping the perspective divide gives the same point because the bottom row of such a matrix
    // is 0, 0, 0, 1.
    ExpectNear(expected, trs.MultiplyPoint3x4(point));
    // Directions ignore the position, so the translation is left out.
    ExpectNear(pose.rotation * Vector3::Scale(point, pose.scale), trs.MultiplyVector(point));
    // The rightmost factor acts first, so the scale stands last in the product.
    const Matrix4x4 composed = Matrix4x4::Translate(pose.position) *
                               Matrix4x4::Rotate(pose.rotation) * Matrix4x4::Scale(pose.scale);
    ExpectNear(trs, composed);
  }
}

// Bit for bit: world positions read this way must not drift from the whole matrix.
TEST(Matrix4x4Test, ProductTranslationIsTheTranslationOfTheWholeProductToTheBit) {
  const Vector3 positions[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {1e-7f, -3.5f, 1e6f}, {0.1f, 0.2f, 0.3f}};
  // A harder parent than a single pose: the mirrored axis (-1), the flattened one (0) and the
  // uneven scale of the outer pose give a product that need not be expressible as one position,
  // rotation and scale.
  const Matrix4x4 chained = Matrix4x4::TRS(kPoses[1].position, kPoses[1].rotation, kPoses[1].scale) *
                            Matrix4x4::TRS(kPoses[2].position, kPoses[2].rotation, {-1, 2, 0});
  std::vector<Matrix4x4> parents{chained};
  for (const Pose& pose : kPoses) parents.push_back(Matrix4x4::TRS(pose.position, pose.rotation, pose.scale));
  for (size_t i = 0; i < parents.size(); ++i) {
    for (const Vector3& position : positions) {
      // The child's rotation and scale are arbitrary, since they do not enter the translation
      // column of the product.
      const Vector3 whole =
          (parents[i] * Matrix4x4::TRS(position, Quaternion::Euler(12, 34, 56), {3, 1, 0.5f})).GetPosition();
      const Vector3 column = Matrix4x4::ProductTranslation(parents[i], position);
      // Bytes are compared because == treats 0.0 and -0.0 as equal; the positions with -0.0f are
      // there to catch such a sign change.
      EXPECT_EQ(std::memcmp(&whole, &column, sizeof whole), 0) << "parent " << i << ", position " << position;
    }
  }
}

TEST(Matrix4x4Test, ColumnMajorLayout) {
  const Matrix4x4 translate = Matrix4x4::Translate({7, 8, 9});
  // Element (row, column) lives at column * 4 + row, so the x translation at (0, 3) is m[12], and
  // transposing moves it to m[3].
  EXPECT_EQ(translate.m[12], 7);
  EXPECT_EQ(translate.m[13], 8);
  EXPECT_EQ(translate.m[14], 9);
  EXPECT_EQ(translate(0, 3), 7);
  EXPECT_EQ(translate.Transpose().m[3], 7);
}

TEST(Matrix4x4Test, SingularInverseIsZero) {
  // Flattening y makes the determinant 0; the result is then a zero matrix rather than infinities.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToClipRange) {
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  // Depth runs from -1 at the near plane to +1 at the far plane, for points in front of the camera
  // at positive z.
  EXPECT_NEAR(projection.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, kMathTolerance);
  EXPECT_NEAR(projection.MultiplyPoint({0, 0, 1000}).z, 1.0f, 1e-3f);
  // A point on the top edge of the 60 degree field of view lands on NDC y = 1.
  const float distance = 10.0f;
  // 0.57735027 is tan(30 degrees), half of the 60 degree angle, which is therefore the vertical
  // one. The horizontal edge lies further out by the 16:9 aspect ratio, at about 10.26 instead of
  // 5.77.
  const Vector3 topEdge{0, distance * 0.57735027f, distance};
  EXPECT_NEAR(projection.MultiplyPoint(topEdge).y, 1.0f, kMathTolerance);
  const Vector3 rightEdge{distance * 0.57735027f * 16.0f / 9.0f, 0, distance};
  EXPECT_NEAR(projection.MultiplyPoint(rightEdge).x, 1.0f, kMathTolerance);
}

TEST(Matrix4x4Test, OrthoMapsBoxToClipCube) {
  const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  // Two opposite corners are enough to show all six planes in their places.
  ExpectNear({-1, -1, -1}, ortho.MultiplyPoint({-4, -2, 1}));
  ExpectNear({1, 1, 1}, ortho.MultiplyPoint({4, 2, 11}));
}

TEST(Matrix4x4Test, LookAtPutsTargetOnPositiveViewZ) {
  const Vector3 eye{3, 4, -5};
  const Vector3 target{1, 0, 2};
  const Matrix4x4 view = Matrix4x4::LookAt(eye, target, Vector3::up());
  // The offset to the target is (-2, -4, 7), so it must appear straight ahead at a distance of
  // sqrt(69), about 8.31.
  ExpectNear({0, 0, Vector3::Distance(eye, target)}, view.MultiplyPoint(target));
  ExpectNear(Vector3::zero(), view.MultiplyPoint(eye));
  // World right of the view direction stays on view +x, world up on view +y.
  EXPECT_GT(view.MultiplyVector(Vector3::Cross(Vector3::up(), target - eye)).x, 0.0f);
  // Only the sign is checked, because this camera looks downward and world up is not exactly view
  // y.
  EXPECT_GT(view.MultiplyVector(Vector3::up()).y, 0.0f);
  // The view matrix is the inverse of the camera's own pose.
  const Matrix4x4 cameraPose = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one());
  ExpectNear(cameraPose.Inverse(), view);
}

}  // namespace
}  // namespace engine
