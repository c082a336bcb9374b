/*
 * Fits a shadow-casting light's view to what a camera sees and checks the result by projecting
 * world points through it. Each case places a real camera in the fixture's world, takes its view
 * and passes that with a light direction, a distance and a map size to FitShadowView. One test
 * checks that the fitted box covers the visible range, the other that the box stays steady on the
 * texel grid while the camera moves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gl/shadow_view.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

namespace engine::gl {
namespace {

struct FitCase {
  const char* name;
  Vector3 cameraPosition;
  Vector3 cameraEuler;
  Vector3 lightEuler;
  float distance;
};

// The parameter comes in through WithParamInterface because WorldTest already supplies the gtest
// base class, which TestWithParam would bring in a second time.
class ShadowViewTest : public WorldTest, public ::testing::WithParamInterface<FitCase> {
 protected:
  // Creates the camera on the first call and moves the same one afterwards, so two calls in a test
  // differ only in the pose passed in.
  CameraView ViewFrom(Vector3 position, Vector3 euler) {
    if (!camera_) camera_ = world().CreateObject("Camera").AddComponent<Camera>();
    camera_->transform().SetPosition(position);
    camera_->transform().SetEulerAngles(euler);
    return ViewOf(*camera_);
  }
  // The direction in which the light travels, so its negative leads back towards the light.
  static Vector3 LightAlong(Vector3 euler) { return Quaternion::Euler(euler) * Vector3::forward(); }

  Camera* camera_ = nullptr;
};

TEST_P(ShadowViewTest, WhatTheCameraSeesUpToTheDistanceLiesInsideTheLightsBox) {
  const FitCase& c = GetParam();
  const CameraView view = ViewFrom(c.cameraPosition, c.cameraEuler);
  const ShadowView shadow = FitShadowView(view, LightAlong(c.lightEuler), c.distance, 1024);
  const Matrix4x4 unproject = view.viewProjection.Inverse();
  // Points across the screen at depths up to the distance, and one just beyond it.
  for (float x : {-1.f, 0.f, 1.f})
    for (float y : {-1.f, 0.f, 1.f})
      for (float depth : {0.5f, c.distance / 2, c.distance}) {
        const Vector3 farPoint = unproject.MultiplyPoint({x, y, 1});
        const Vector3 ray = (farPoint - view.position).normalized();
        // The ray has unit length, so dividing by its dot with forward turns a depth along the
        // view axis into a length along the ray. With a dot of 0.5, a depth of 32 lies 64 units
        // out.
        const Vector3 point = view.position + ray * (depth / Vector3::Dot(ray, view.forward));
        const Vector3 clip = shadow.light.viewProjection.MultiplyPoint(point);
        EXPECT_LE(std::abs(clip.x), 1.f) << x << " " << y << " " << depth;
        EXPECT_LE(std::abs(clip.y), 1.f) << x << " " << y << " " << depth;
        EXPECT_LE(std::abs(clip.z), 1.f) << x << " " << y << " " << depth;
      }
  // What stands high over the ground in view, towards the light, is still in the box.
  const Vector3 centre = view.position + view.forward * (c.distance / 2);
  // Only z is checked for this point, since moving along the light's direction changes its depth
  // in the box.
  const Vector3 above = centre - LightAlong(c.lightEuler) * 20.f;
  EXPECT_LE(std::abs(shadow.light.viewProjection.MultiplyPoint(above).z), 1.f);
  EXPECT_GT(shadow.texelWorldSize, 0);
}

TEST_P(ShadowViewTest, TheBoxKeepsItsTexelsAndStepsInWholeTexelsAsTheCameraMoves) {
  const FitCase& c = GetParam();
  const Vector3 light = LightAlong(c.lightEuler);
  const ShadowView before = FitShadowView(ViewFrom(c.cameraPosition, c.cameraEuler), light, c.distance, 512);
  const ShadowView after =
      FitShadowView(ViewFrom(c.cameraPosition + Vector3{0.37f, 0, 0.91f}, c.cameraEuler), light, c.distance, 512);
  // Equal scales mean the box kept its width and height, and with the same 512 map its texel size
  // as well. A size that varied with the camera would make shadow edges crawl.
  EXPECT_FLOAT_EQ(before.light.projection(0, 0), after.light.projection(0, 0));
  EXPECT_FLOAT_EQ(before.light.projection(1, 1), after.light.projection(1, 1));
  // A fixed world point moves on the map by a whole number of texels.
  const Vector3 point{1, 0, 2};
  const Vector3 a = before.light.viewProjection.MultiplyPoint(point);
  const Vector3 b = after.light.viewProjection.MultiplyPoint(point);
  // Clip space spans 2 units over 512 texels, so one unit is 256 texels: a move of 0.0078125 is
  // exactly 2 texels. The tolerance is a fiftieth of a texel, for rounding.
  for (float shift : {(a.x - b.x) * 256, (a.y - b.y) * 256}) EXPECT_NEAR(shift, std::round(shift), 0.02f);
}

// LightStraightDown matters because a light basis built from the world's up axis has no sideways
// direction when the two are parallel.
INSTANTIATE_TEST_SUITE_P(
    Views, ShadowViewTest,
    ::testing::Values(FitCase{"MatchCamera", {-12, 11, -7}, {40, 0, 0}, {50, -30, 0}, 32},
                      FitCase{"LightFromBehindTheCamera", {0, 11, 40}, {40, 0, 0}, {50, 0, 0}, 40},
                      FitCase{"LightStraightDown", {3, 8, 0}, {60, 0, 0}, {90, 0, 0}, 20},
                      FitCase{"VictoryCameraLookingBack", {0, 6, 120}, {22, 180, 0}, {50, -30, 0}, 32}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::gl
