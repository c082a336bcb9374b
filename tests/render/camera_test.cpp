/*
 * Checks how a camera maps world points to the screen and back, and which camera counts as the
 * main one. The parameterised tests build a camera per pose, place points in its own space, carry
 * them into the world through its transform, and compare the camera's answers in both directions.
 * The screen size is shared state, so the fixture fixes it before a test and puts the old one back
 * afterwards. The other tests change the screen, tags or cameras midway and ask again, so an
 * answer worked out once and kept would fail them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

constexpr float kDegrees = 3.14159265358979f / 180;
constexpr int kWidth = 540, kHeight = 960;

struct Pose {
  const char* name;
  Vector3 position;
  Vector3 euler;
  float fieldOfView;
};

// A portrait screen and one camera at the pose of the case.
class CameraTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The size outlasts a test, so it is kept here for TearDown, which restores it even when a
    // test such as AspectFollowsTheScreen has set another.
    savedWidth_ = Screen::width();
    savedHeight_ = Screen::height();
    Screen::SetSize(kWidth, kHeight);
  }
  void TearDown() override {
    Screen::SetSize(savedWidth_, savedHeight_);
    WorldTest::TearDown();
  }
  // Sets no tag, so the tests of Camera::main() decide that themselves, and does not use
  // pose.name. The object belongs to the world, so the reference holds until the object is
  // destroyed.
  Camera& MakeCamera(const Pose& pose) {
    GameObject& object = world().CreateObject("Main Camera");
    object.transform().SetPosition(pose.position);
    object.transform().SetRotation(Quaternion::Euler(pose.euler));
    Camera* camera = object.AddComponent<Camera>();
    camera->fieldOfView = pose.fieldOfView;
    return *camera;
  }

 private:
  int savedWidth_ = 0, savedHeight_ = 0;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraPose : public CameraTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(CameraPose, WorldToScreenAndBackReturnsThePoint) {
  Camera& camera = MakeCamera(GetParam());
  const Transform& view = camera.transform();
  for (Vector3 local : {Vector3{0, 0, 5}, Vector3{1.5f, -2, 8}, Vector3{-3, 4, 20}, Vector3{0.2f, 0.1f, 0.5f}}) {
    Vector3 world = view.position() + view.rotation() * local;
    Vector3 screen = camera.WorldToScreenPoint(world);
    // Depth runs along the view direction and is not the distance from the eye: the point (-3, 4,
    // 20) must give 20, though it lies about 20.6 away.
    EXPECT_NEAR(screen.z, local.z, 1e-3f);
    // A pixel covers more of the world farther away, so the tolerance grows with depth: 0.001 at
    // depth 0.5 but 0.04 at depth 20.
    ExpectNear(camera.ScreenToWorldPoint(screen), world, 2e-3f * local.z);
  }
}

TEST_P(CameraPose, ScreenToWorldAndBackReturnsThePixel) {
  Camera& camera = MakeCamera(GetParam());
  for (Vector3 screen : {Vector3{0, 0, 3}, Vector3{270, 480, 10}, Vector3{540, 960, 1}, Vector3{100, 900, 40}})
    ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen, 0.05f);
}

TEST_P(CameraPose, ThePointAheadLandsInTheMiddleAndTheRayThroughItLooksAhead) {
  Camera& camera = MakeCamera(GetParam());
  const Vector3 ahead = camera.transform().position() + camera.transform().forward() * 7;
  ExpectNear(camera.WorldToScreenPoint(ahead), {kWidth / 2.0f, kHeight / 2.0f, 7}, 1e-2f);
  CameraRay ray = camera.ScreenPointToRay({kWidth / 2.0f, kHeight / 2.0f, 0});
  ExpectNear(ray.origin, camera.transform().position(), 1e-4f);
  ExpectNear(ray.direction, camera.transform().forward(), 1e-4f);
}

TEST_P(CameraPose, FieldOfViewIsVerticalAndAspectWidensItAcross) {
  Camera& camera = MakeCamera(GetParam());
  const Transform& view = camera.transform();
  // For 60 degrees this is about 0.577: at depth 10 the top edge lies 5.77 above the axis and,
  // with aspect 540 / 960 = 0.5625, the right edge 3.25 beside it.
  const float halfTan = std::tan(GetParam().fieldOfView * 0.5f * kDegrees);
  const float depth = 10;
  Vector3 topEdge = view.position() + view.rotation() * Vector3{0, halfTan * depth, depth};
  Vector3 rightEdge = view.position() + view.rotation() * Vector3{halfTan * camera.aspect() * depth, 0, depth};
  // Screen y grows upward, so the top edge lands on kHeight and not on 0.
  EXPECT_NEAR(camera.WorldToScreenPoint(topEdge).y, kHeight, 0.05f);
  EXPECT_NEAR(camera.WorldToScreenPoint(rightEdge).x, kWidth, 0.05f);
  EXPECT_NEAR(camera.WorldToViewportPoint(topEdge).y, 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraPose,
                         ::testing::Values(Pose{"AtOriginLookingAhead", {0, 0, 0}, {0, 0, 0}, 60},
                                           Pose{"HighAboveLookingDown", {0, 14, -11}, {45, 0, 0}, 45},
                                           Pose{"TurnedAndNarrow", {3, 2, 5}, {20, -70, 0}, 30},
                                           Pose{"RolledAndWide", {-4, 1, 2}, {-10, 160, 15}, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, AspectFollowsTheScreen) {
  Camera& camera = MakeCamera({"", {}, {}, 60});
  EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
  Screen::SetSize(1920, 1080);
  EXPECT_FLOAT_EQ(camera.aspect(), 1920.0f / 1080.0f);
  EXPECT_EQ(camera.pixelWidth(), 1920);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({"", {}, {}, 60});
  Camera& second = MakeCamera({"", {}, {}, 60});
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &first) << "the first made, not the last switched on";
}

// The answer is kept between calls, so it must follow tags and cameras that come and go.
TEST_F(CameraTest, MainFollowsTheTagAndCamerasThatGo) {
  Camera& first = MakeCamera({"", {}, {}, 60});
  Camera& second = MakeCamera({"", {}, {}, 60});
  EXPECT_EQ(Camera::main(), &first);
  second.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  // Switched on again, the tagged camera would be the answer once more; left off, the first camera
  // would win anyway and the destruction would prove nothing.
  second.gameObject().SetActive(true);
  world().Destroy(second.gameObject());
  Frame();
  EXPECT_EQ(Camera::main(), &first);
}

}  // namespace
