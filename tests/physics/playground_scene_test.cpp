/*
 * Loads the playground scene under the default project settings, lets it run by itself and then
 * judges it by its log alone. The expected lines name the two objects of a contact, so renaming an
 * object or tag in the scene file, or rewording the log text, breaks the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/physics_fixture.h"
#include "platform/base/debug_log.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_loader.h"

namespace {

// The playground scene is the hands-on check of the physics: it must keep loading, and its
// walkers must keep meeting each other, the ramp's top and the trigger volumes.
class PlaygroundSceneTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ASSERT_EQ(engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json"),
              std::nullopt);
  }
};

TEST_F(PlaygroundSceneTest, WalkersMeetEachOtherTheRampTopAndEveryTriggerWithoutErrors) {
  // Starts before the scene is loaded, so errors and warnings from loading count too.
  engine::Debug::ScopedLogCapture log;
  ASSERT_EQ(engine::LoadSceneFile(std::string(RACE_DEFAULT_ASSETS_DIR) + "/scenes/physics_playground.json"),
            std::nullopt);
  // 300 frames of 1/60 s give the walkers five seconds to reach everything.
  Frames(300, 1.0 / 60);
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  auto logged = [&](const std::string& text) {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_EQ(log.Count(engine::Debug::Level::Error), 0u);
  EXPECT_EQ(log.Count(engine::Debug::Level::Warning), 0u);
  EXPECT_TRUE(logged("'Runner A' (Untagged) collision enter with 'Runner B'"));
  EXPECT_TRUE(logged("'Pusher' (Untagged) collision enter with 'PushObject' (PushObject)"));
  EXPECT_TRUE(logged("'StageWall' (StageWall) trigger enter with 'Climber Capsule'"));
  // Each area's tag equals its name, and the text stops before the visitor, so anyone entering
  // will do.
  for (const char* area : {"TowerArea", "JumpArea", "BridgeArea", "Collectible"})
    EXPECT_TRUE(logged(std::string("'") + area + "' (" + area + ") trigger enter with")) << area;
  EXPECT_TRUE(logged("'JumpArea' (JumpArea) trigger exit with 'Follower Capsule'"));
}

}  // namespace
