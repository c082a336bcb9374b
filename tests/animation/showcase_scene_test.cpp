/*
 * Loads the shipped showcase scenes into the test world and plays them frame by frame, to see that
 * they show what they are meant to. Load gives an empty optional on success, and each test asserts
 * that before it looks for objects by type.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "animation/shipped_assets_fixture.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/data/scene_loader.h"
#include "platform/render/lighting_setup.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"

using namespace engine;

namespace {

// The shipped showcase scenes, loaded and played as the game binary would.
class ShowcaseSceneTest : public ShippedAssetsTest {
 protected:
  static std::optional<LoadError> Load(const std::string& name) {
    return LoadSceneFile(std::string(RACE_DEFAULT_ASSETS_DIR) + "/scenes/" + name);
  }
};

TEST_F(ShowcaseSceneTest, FourHumansGoThroughEveryStateOfTheController) {
  ASSERT_EQ(Load("showcase.json"), std::nullopt);
  auto animators = world().FindObjectsOfType<Animator>();
  ASSERT_EQ(animators.size(), 4u);
  // Gathers state names from all four humans over 1200 frames, so a state counts as shown
  // whichever human plays it. The pointers are fetched once, so the animators must live through
  // the whole run.
  std::set<std::string> seen;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Frame();
    for (Animator* animator : animators) seen.insert(std::string(animator->currentStateName()));
  }
  const auto& states = animators[0]->controller.asset->states;
  for (const auto& state : states) EXPECT_TRUE(seen.count(state.name)) << state.name;
}

TEST_F(ShowcaseSceneTest, ShowsParticlesALabelObjectAnimationsAndBothLooks) {
  ASSERT_EQ(Load("showcase.json"), std::nullopt);
  Frames(10);
  EXPECT_FALSE(world().FindObjectsOfType<TextMesh>().empty());
  auto effects = world().FindObjectsOfType<ParticleSystem>();
  ASSERT_FALSE(effects.empty());
  EXPECT_GT(effects[0]->particleCount(), 0);
  auto players = world().FindObjectsOfType<Animation>();
  EXPECT_GE(players.size(), 3u);
  for (Animation* player : players) EXPECT_TRUE(player->isPlaying()) << player->gameObject().name();

  std::set<LightingSetup*> looks;
  for (int frame = 0; frame < 60 * 14; ++frame) {
    Frame();
    looks.insert(LightingSetup::Active());
  }
  // A frame with no active setup adds a null, which must not count as a look.
  looks.erase(nullptr);
  EXPECT_EQ(looks.size(), 2u);
}

TEST_F(ShowcaseSceneTest, CrowdVariantHoldsThreeHundredAnimatedHumans) {
  ASSERT_EQ(Load("showcase_crowd.json"), std::nullopt);
  EXPECT_EQ(world().FindObjectsOfType<Animator>().size(), 300u);
  // Nothing is checked afterwards: these frames only have to run without crashing.
  Frames(30);
}

}  // namespace
