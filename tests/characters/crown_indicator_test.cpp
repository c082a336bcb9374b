/*
 * Checks two markers that ride on a character but ignore part of its motion. An indicator is
 * parented to a carrier that is turned, and must keep the world's axes; a crown is loaded from a
 * scene under a carrier that is moved and turned, and must keep its world position. Each check
 * changes the carrier first and then runs a frame, since the correction is expected within that
 * frame.
 */
#include "characters/crown_behaviour.h"
#include "characters/indicator.h"

#include <filesystem>
#include <fstream>

#include "base/math_expect.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"
#include "temp_folder.h"

namespace game {
namespace {

using engine::Vector3;

class CrownIndicatorTest : public WorldTest {};

TEST_F(CrownIndicatorTest, AnIndicatorKeepsFacingWorldForwardWhateverItsCarrierDoes) {
  engine::GameObject& carrier = world().CreateObject("Runner");
  engine::GameObject& marker = world().CreateObject("Marker", &carrier.transform());
  marker.AddComponent<Indicator>();
  // Pitch 10 and roll 30 stay on throughout, so the up axis is tested as well as the heading.
  for (float yaw : {0.0f, 90.0f, 200.0f, -45.0f}) {
    carrier.transform().SetEulerAngles({10, yaw, 30});
    Frame();
    engine::ExpectNear(Vector3::forward(), marker.transform().forward());
    engine::ExpectNear(Vector3::up(), marker.transform().up());
  }
}

TEST_F(CrownIndicatorTest, ACrownStaysAtItsPointWhileItsCarrierMoves) {
  // The point is a scene setting: the crowns come from a scene file.
  const TempFolder folder;
  const auto file = folder.Write("crown_scene.json", R"({"objects": [{"name": "Runner", "children": [
    {"name": "Crown", "components": [{"type": "CrownBehaviour", "fields": {"targetPos": [1, 2, 3]}}]},
    {"name": "DefaultCrown", "components": [{"type": "CrownBehaviour"}]}]}]})");
  ASSERT_EQ(engine::LoadSceneFile(file.string()), std::nullopt);
  engine::GameObject& carrier = *world().Find("Runner");
  for (const Vector3 place : {Vector3{5, 0, 0}, Vector3{-2, 4, 9}}) {
    carrier.transform().SetPosition(place);
    // The yaw follows from the place: x = 5 gives 50 degrees and x = -2 gives -20, so both
    // position and rotation change between rounds.
    carrier.transform().SetEulerAngles({0, place.x * 10, 0});
    Frame();
    engine::ExpectNear({1, 2, 3}, world().Find("Crown")->transform().position());
    // Without a targetPos field the crown holds the world origin, not its carrier's position.
    engine::ExpectNear(Vector3::zero(), world().Find("DefaultCrown")->transform().position());
  }
}

}  // namespace
}  // namespace game
