/*
 * Checks two small camera helpers: one turns a world panel towards the camera, and the other adds
 * the depth flag to the textures a camera already renders. The panel is read after a frame has
 * run, the flag as soon as its object is activated.
 */
#include "input_camera/canvas_rotation.h"
#include "input_camera/fix_depth_for_android.h"

#include "base/math_expect.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

namespace game {
namespace {

using engine::Vector3;

class ScreenUtilitiesTest : public WorldTest {};

TEST_F(ScreenUtilitiesTest, AWorldPanelTurnsToFaceTheCameraWithTheCamerasUp) {
  engine::GameObject& cameraObject = world().CreateObject("Main Camera");
  cameraObject.AddComponent<engine::Camera>();
  engine::GameObject& panel = world().CreateObject("Label");
  panel.transform().SetPosition({0, 0, 10});
  panel.AddComponent<CanvasRotation>();
  Frame();
  engine::ExpectNear({0, 0, -1}, panel.transform().forward());

  // A roll leaves the direction to the camera alone, so only the panel's up may change.
  cameraObject.transform().SetEulerAngles({0, 0, 90});  // rolled onto its side
  Frame();
  engine::ExpectNear({0, 0, -1}, panel.transform().forward());
  engine::ExpectNear(cameraObject.transform().up(), panel.transform().up());

  cameraObject.transform().SetPosition({10, 0, 10});
  Frame();
  // The camera is now at (10, 0, 10) and the panel at (0, 0, 10), so facing it means looking along
  // +x.
  engine::ExpectNear({1, 0, 0}, panel.transform().forward());
}

TEST_F(ScreenUtilitiesTest, TheDepthFlagJoinsWhatTheCameraAlreadyRenders) {
  struct Case {
    int before, after;
  };
  // The flag is joined by bitwise or: other bits survive, and a depth bit already set changes
  // nothing.
  const Case cases[] = {
      {0, engine::Camera::kDepth},
      {engine::Camera::kMotionVectors, engine::Camera::kMotionVectors | engine::Camera::kDepth},
      {engine::Camera::kDepth | engine::Camera::kDepthNormals, engine::Camera::kDepth | engine::Camera::kDepthNormals},
  };
  for (const Case& c : cases) {
    engine::GameObject& object = world().CreateObject("Camera");
    // Kept inactive until both components and the starting mode are in place, so that activation
    // sees `before`.
    object.SetActive(false);
    object.AddComponent<engine::Camera>()->depthTextureMode = c.before;
    object.AddComponent<FixDepthForAndroid>();
    object.SetActive(true);
    EXPECT_EQ(object.GetComponent<engine::Camera>()->depthTextureMode, c.after) << c.before;
  }
}

}  // namespace
}  // namespace game
