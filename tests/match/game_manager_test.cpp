/*
 * Tests of the manager that outlives scenes: which scene a launch loads, how the level is stored,
 * and what happens to its listeners and to game time. A test stores a level if it needs one,
 * registers scene builders, then launches the manager and runs a frame, in which the first scene
 * load takes place. The stored level must be set before the launch, since the manager reads it
 * when created. Loads are checked through the list of scene indexes that the fixture's loader
 * records.
 */
#include "match/game_manager.h"

#include <optional>
#include <string>

#include "game_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/base/time.h"
#include "platform/scene/singleton.h"
#include "platform/services/app_events.h"

namespace game {
namespace {

using engine::StoredSettings;

class GameManagerTest : public GameTest {
 protected:
  // The frame carries out the first scene load. The returned reference stays valid after it
  // because the manager is not destroyed with the old scene.
  GameManager& Launch() {
    GameManager* made = world().CreateObject("Boot").AddComponent<GameManager>();
    Frame();
    return *made;
  }
};

TEST_F(GameManagerTest, MissingLevelReadsOneAndIsStored) {
  GameManager& manager = Launch();
  EXPECT_EQ(manager.GetLevel(), 1);
  EXPECT_EQ(manager.currentLevel, 1);
  ASSERT_TRUE(StoredSettings::HasKey("levelCount"));
  EXPECT_EQ(StoredSettings::GetInt("levelCount"), 1);
}

struct FirstSceneCase {
  const char* name;
  std::optional<int> storedLevel;
  int expectedScene;
};

class FirstSceneTest : public GameManagerTest, public ::testing::WithParamInterface<FirstSceneCase> {};

TEST_P(FirstSceneTest, LaunchPicksTheFirstSceneByStoredLevel) {
  const FirstSceneCase& c = GetParam();
  if (c.storedLevel) StoredSettings::SetInt("levelCount", *c.storedLevel);
  GameManager& manager = Launch();
  EXPECT_EQ(manager.currentLevel, c.storedLevel.value_or(1));
  // Comparing the whole list also proves that the launch loads one scene and not several.
  EXPECT_EQ(loads(), std::vector<int>{c.expectedScene});
  EXPECT_EQ(engine::Time::targetFrameRate(), GameManager::kTargetFrameRate);
}

// The switch lies between levels 1 and 2: a missing level counts as 1 and opens the game scene,
// while 2 and above open the finding-players scene.
INSTANTIATE_TEST_SUITE_P(
    StoredLevels, FirstSceneTest,
    ::testing::Values(FirstSceneCase{"NoStoredLevel", std::nullopt, GameManager::kGameScene},
                      FirstSceneCase{"Level1", 1, GameManager::kGameScene},
                      FirstSceneCase{"Level2", 2, GameManager::kFindingPlayersScene},
                      FirstSceneCase{"Level9", 9, GameManager::kFindingPlayersScene}),
    [](const ::testing::TestParamInfo<FirstSceneCase>& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, SurvivesTheSceneItLoads) {
  GameManager& manager = Launch();
  EXPECT_EQ(engine::Singleton<GameManager>::Get(), &manager);
  EXPECT_EQ(&GameManager::Instance(), &manager);
}

TEST_F(GameManagerTest, SecondInstanceDestroysItsOwnObject) {
  GameManager& first = Launch();
  engine::GameObject& secondObject = world().CreateObject("Second");
  secondObject.AddComponent<GameManager>();
  // The duplicate's object is gone after this frame, so secondObject must not be used below.
  Frame();
  EXPECT_EQ(engine::Singleton<GameManager>::Get(), &first);
  EXPECT_EQ(world().Find("Second"), nullptr);
  EXPECT_EQ(loads(), std::vector<int>{GameManager::kGameScene}) << "only the first loads a scene";
}

TEST_F(GameManagerTest, InstanceMakesOneAndLoadsAtOnce) {
  StoredSettings::SetInt("levelCount", 4);
  GameManager& made = GameManager::Instance();
  EXPECT_EQ(made.gameObject().name(), "GameManager");
  // The level is readable before any frame has run, while the scene load is checked after the next
  // one.
  EXPECT_EQ(made.currentLevel, 4);
  Frame();
  EXPECT_EQ(loads(), std::vector<int>{GameManager::kFindingPlayersScene});
}

TEST_F(GameManagerTest, LevelPassedStoresTheNextLevel) {
  GameManager& manager = Launch();
  manager.LevelPassed();
  EXPECT_EQ(manager.currentLevel, 2);
  EXPECT_EQ(StoredSettings::GetInt("levelCount"), 2);
  manager.SetLevel(7);
  EXPECT_EQ(manager.GetLevel(), 7);
}

// Stands in for anything a finding-players scene hangs on the search.
struct SearchListener : engine::Component {
  // Static, so the count outlives the listener, which is destroyed and rebuilt with its scene. It
  // also outlives a test, so it is zeroed by hand.
  static inline int calls = 0;
  void Awake() override {
    GameManager::Instance().SearchEvent().Subscribe(*this, [] { ++calls; });
  }
};

TEST_F(GameManagerTest, SearchListenersEndWithTheirScene) {
  // Level 2 makes the launch open the finding-players scene, where the listener lives.
  StoredSettings::SetInt("levelCount", 2);
  SetScene(GameManager::kFindingPlayersScene, [] { world().CreateObject("Finder").AddComponent<SearchListener>(); });
  GameManager& manager = Launch();
  SearchListener::calls = 0;
  manager.SearchEvent().Invoke();
  EXPECT_EQ(SearchListener::calls, 1);

  // A retry brings the scene back with a fresh listener; the old one must stay silent.
  manager.LoadFindingPlayersScene();
  Frame();
  SearchListener::calls = 0;
  manager.SearchEvent().Invoke();
  EXPECT_EQ(SearchListener::calls, 1);
  // The count is checked too, since a dead listener could stay in the list without being called.
  EXPECT_EQ(manager.SearchEvent().listenerCount(), 1u);

  // Through a match and back, as continue and retry go: still one live listener, and none
  // while the match is on.
  manager.LoadGameScene();
  Frame();
  SearchListener::calls = 0;
  manager.SearchEvent().Invoke();
  EXPECT_EQ(SearchListener::calls, 0);
  EXPECT_EQ(manager.SearchEvent().listenerCount(), 0u);
  manager.LoadFindingPlayersScene();
  Frame();
  // The counter was zeroed before the match and was still 0 during it, so the 1 expected next
  // comes from this call alone.
  manager.SearchEvent().Invoke();
  EXPECT_EQ(SearchListener::calls, 1);
}

TEST_F(GameManagerTest, HidingTheGameStopsGameTimeAndHoldsAllSound) {
  Launch();
  engine::AppEvents::SetVisible(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(engine::audioPaused());
  engine::AppEvents::SetVisible(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::audioPaused());
}

}  // namespace
}  // namespace game
