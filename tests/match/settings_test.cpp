/*
 * Checks which Settings component is the live one and which asset readers see through Settings::s.
 * Holder builds a component with its asset, and the cases then load a scene, add a second holder
 * or ask for Instance with none present. The live component and the published asset are two
 * separate things: a holder can be live with nothing published. The last case loads the real
 * tuning file instead of an asset made in the test.
 */
#include "match/settings.h"

#include <string>

#include "match/stored_level.h"
#include "match_fixture.h"
#include "platform/data/assets.h"
#include "platform/data/project_settings.h"
#include "platform/scene/singleton.h"

namespace game {
namespace {

class SettingsTest : public MatchTest {
 protected:
  static Settings& Holder(const char* objectName, const GameSettings* asset) {
    // The batch stays open until the return, so the asset is assigned before the component's
    // lifecycle calls run; otherwise it would start with nothing to publish.
    engine::World::LifecycleBatch batch(world());
    auto* settings = world().CreateObject(objectName).AddComponent<Settings>();
    settings->_settings = engine::AssetRef<GameSettings>(objectName, asset);
    return *settings;
  }
};

TEST_F(SettingsTest, TheFirstHolderPublishesItsAssetAndOutlivesSceneLoads) {
  const GameSettings tuning;
  Settings& holder = Holder("Boot settings", &tuning);
  EXPECT_EQ(Settings::s, &tuning);
  EXPECT_EQ(&Settings::Instance(), &holder);
  // An empty scene is enough: loading it replaces the current one, which the holder has to
  // survive.
  SetScene(2, [] {});
  ASSERT_EQ(world().LoadSceneNow(2), std::nullopt);
  EXPECT_EQ(engine::Singleton<Settings>::Get(), &holder);
  EXPECT_EQ(Settings::s, &tuning);
}

TEST_F(SettingsTest, ASecondHolderIsDestroyedAndReplacesNothing) {
  const GameSettings first, second;
  Settings& holder = Holder("First", &first);
  // These values differ from the defaults, so finding them again below proves that the first
  // holder kept its state.
  holder.shouldLoadPreviousSetup = true;
  holder.lastDifficulty = 3;
  holder.previousSpawnData.zoneIndex = 2;
  Holder("Second", &second);
  Frame();
  EXPECT_EQ(world().Find("Second"), nullptr);
  EXPECT_EQ(Settings::s, &first);
  Settings& live = Settings::Instance();
  EXPECT_EQ(&live, &holder);
  EXPECT_TRUE(live.shouldLoadPreviousSetup);
  EXPECT_EQ(live.lastDifficulty, 3);
  EXPECT_EQ(live.previousSpawnData.zoneIndex, 2);
}

TEST_F(SettingsTest, AHolderWithoutAnAssetLeavesTheSlotForOneThatHasIt) {
  const GameSettings tuning;
  // This holder becomes the live one but has nothing to publish, so the pointer stays null.
  Holder("Empty", nullptr);
  EXPECT_EQ(Settings::s, nullptr);
  // Destroyed as a second holder, it still publishes: readers only need one asset.
  Holder("Later", &tuning);
  EXPECT_EQ(Settings::s, &tuning);
}

TEST_F(SettingsTest, InstanceMakesAMemoryHolderWithoutAnAsset) {
  // With no holder in the world, Instance creates the object itself. Callers can keep state there,
  // but must still expect a null Settings::s.
  Settings& made = Settings::Instance();
  EXPECT_EQ(made.gameObject().name(), "Settings");
  EXPECT_TRUE(made.gameObject().survivesSceneLoads());
  EXPECT_EQ(Settings::s, nullptr);
  EXPECT_FALSE(made.shouldLoadPreviousSetup);
  EXPECT_EQ(made.lastDifficulty, 0);
  EXPECT_TRUE(made.previousSpawnData.items.empty());
}

// The designers' file: it must load, and its key names must match what the game stores.
TEST_F(SettingsTest, TheShippedTuningAssetLoadsWithEveryTeamColoured) {
  constexpr size_t kTeamsInTheLargestMatch = 4;
  const std::string previousRoot = engine::Assets::Root();
  // Its templates are checked against the project's tags and layers.
  ASSERT_EQ(engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json"),
            std::nullopt);
  engine::Assets::SetRoot(RACE_DEFAULT_ASSETS_DIR);
  std::string error;
  // The result is untyped; the cast holds because the typeid passed in names the same type.
  const auto* tuning = static_cast<const GameSettings*>(
      engine::Assets::GetErased(typeid(GameSettings), "GameSettings", &error));
  // The root is shared too, so it goes back before the next assertion can end the test early.
  engine::Assets::SetRoot(previousRoot);
  ASSERT_NE(tuning, nullptr) << error;
  EXPECT_EQ(tuning->staticKeys.levelCount, kLevelKey);
  EXPECT_FALSE(tuning->staticKeys.playerName.empty());
  EXPECT_GE(tuning->teamColors.size(), kTeamsInTheLargestMatch);
  EXPECT_FALSE(tuning->leaderColors.empty());
  EXPECT_GT(tuning->runnerStackShoulderHeight, 0);
  EXPECT_GT(tuning->blockerPusherDropPeriod, 0);
}

}  // namespace
}  // namespace game
