/*
 * Drives the finding-players screen from the press of its button to the load of the match. The
 * fixture registers a builder for that scene, stores a level that leads to it and lets the game
 * manager open it. Tests then press through the loader, step time in fixed frames and read the
 * label, the picture, the listener's count and the list of scene loads.
 */
#include "frontend/loader_ui.h"

#include <algorithm>
#include <memory>
#include <string>

#include "match/game_fixture.h"
#include "match/game_manager.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr double kLoaderFrame = 1.0 / 60;
constexpr int kSearchLevel = 2;  // from level 2 on, every match is preceded by the search

// Counts how often the search reached it, and reached any listener at all.
struct SearchListener : engine::Component {
  // Shared by all listeners because a listener's own count goes away with its scene. It outlives
  // scene loads and tests, so SetUp has to put it back to 0.
  static inline int heardByAll = 0;
  int heard = 0;
  void Awake() override {
    // The callback captures this, so it must not run once the component is destroyed; passing the
    // component to Subscribe ties the two together.
    GameManager::Instance().SearchEvent().Subscribe(*this, [this] {
      ++heard;
      ++heardByAll;
    });
  }
};

class LoaderUITest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SearchListener::heardByAll = 0;
    finding_ = std::make_shared<engine::Sprite>(engine::Sprite{"finding", nullptr});
    found_ = std::make_shared<engine::Sprite>(engine::Sprite{"found", nullptr});
    idle_ = std::make_shared<engine::Sprite>(engine::Sprite{"search", nullptr});
    // The builder runs at each load of the scene and reads withButton_ then, so a test has to
    // change the flag before Boot.
    SetScene(GameManager::kFindingPlayersScene, [this] { BuildFindingPlayers(); });
    engine::StoredSettings::SetInt("levelCount", kSearchLevel);
  }

  // Boots the run: the game manager opens the finding-players scene.
  void Boot() {
    world().CreateObject("Boot").AddComponent<GameManager>();
    Frame(kLoaderFrame);
    ASSERT_EQ(loads(), std::vector<int>{GameManager::kFindingPlayersScene});
  }

  void BuildFindingPlayers() {
    world().CreateObject("Listener").AddComponent<SearchListener>();
    engine::GameObject& loaderObject = world().CreateObject("Loader");
    auto* loader = loaderObject.AddComponent<LoaderUI>();
    loader->findingSprite = finding_;
    loader->foundSprite = found_;
    // Label and Picture look up objects that are made only below, so a test without the button
    // must not call them.
    if (!withButton_) return;
    engine::GameObject& button = world().CreateObject("SearchButton");
    button.AddComponent<engine::Image>()->sprite = idle_;
    engine::GameObject& label = world().CreateObject("Label", &button.transform());
    label.AddComponent<engine::Text>()->text = "FIND PLAYERS";
    loader->searchButton = &button;
  }

  // Looked up afresh on each call, because a scene load replaces the loader and a kept reference
  // would dangle.
  static LoaderUI& Loader() { return *world().Find("Loader")->GetComponent<LoaderUI>(); }
  static int Heard() { return world().Find("Listener")->GetComponent<SearchListener>()->heard; }
  static std::string Label() { return world().Find("Label")->GetComponent<engine::Text>()->text; }
  static engine::SpriteRef Picture() { return world().Find("SearchButton")->GetComponent<engine::Image>()->sprite; }
  // Counts loads instead of looking at the active scene, so a match loaded twice shows up.
  int MatchLoads() const {
    return static_cast<int>(std::count(loads().begin(), loads().end(), GameManager::kGameScene));
  }
  // Adding 0.5 rounds to the nearest whole frame, so a quotient just under 12 for 0.2 seconds
  // still gives 12 frames.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / kLoaderFrame + 0.5), kLoaderFrame); }

  bool withButton_ = true;
  engine::SpriteRef finding_, found_, idle_;
};

TEST_F(LoaderUITest, PressShowsFindingThenLoadingAndLoadsTheMatchSixSecondsLater) {
  Boot();
  Frame(kLoaderFrame);
  Loader().OnSearchPlayers();
  EXPECT_TRUE(Loader().isContinueButtonPressed);
  EXPECT_EQ(Heard(), 1);
  EXPECT_EQ(Label(), "Finding...");
  EXPECT_EQ(Picture(), finding_);

  Wait(LoaderUI::kSearchSeconds - 0.1);
  EXPECT_EQ(Label(), "Finding...");
  Wait(0.2);
  EXPECT_EQ(Label(), "Loading...");
  EXPECT_EQ(Picture(), found_);

  // The waits so far end 0.1 s after the search step. This one ends 0.1 s before the load is due
  // and the next one 0.1 s after it, so the load is pinned to a window of 0.2 s.
  Wait(LoaderUI::kLoadingSeconds - 0.2);
  EXPECT_EQ(MatchLoads(), 0);
  Wait(0.2);
  EXPECT_EQ(MatchLoads(), 1);
  EXPECT_EQ(world().activeSceneIndex(), GameManager::kGameScene);
}

TEST_F(LoaderUITest, QuickSecondPressRaisesTheSearchOnceAndLoadsTheMatchOnce) {
  Boot();
  Frame(kLoaderFrame);
  Loader().OnSearchPlayers();
  Frame(kLoaderFrame);
  Loader().OnSearchPlayers();
  Wait(3);
  Loader().OnSearchPlayers();
  // Read before the match loads, since the listener belongs to the finding-players scene.
  EXPECT_EQ(Heard(), 1);
  Wait(4);
  EXPECT_EQ(MatchLoads(), 1);
}

TEST_F(LoaderUITest, WithoutAButtonTheSearchAndTheLoadStillHappen) {
  withButton_ = false;
  Boot();
  Frame(kLoaderFrame);
  Loader().OnSearchPlayers();
  EXPECT_EQ(Heard(), 1);
  Wait(LoaderUI::kSearchSeconds + LoaderUI::kLoadingSeconds + 0.1);
  EXPECT_EQ(MatchLoads(), 1);
}

TEST_F(LoaderUITest, ButtonKeepsItsPictureWhenNoneIsGivenForTheStep) {
  Boot();
  Frame(kLoaderFrame);
  // Only the picture is optional: the label still has to change when the sprite is null.
  Loader().findingSprite = nullptr;
  Loader().OnSearchPlayers();
  EXPECT_EQ(Label(), "Finding...");
  EXPECT_EQ(Picture(), idle_);
}

TEST_F(LoaderUITest, ListenersOfAFinishedSceneAreNeverCalled) {
  Boot();
  engine::GameObject* firstListener = world().Find("Listener");
  ASSERT_NE(firstListener, nullptr);
  // The handle turns false once its component is destroyed, which proves below that the first
  // listener is gone before the press.
  engine::Handle<SearchListener> firstHandle = firstListener->GetComponent<SearchListener>();
  world().LoadScene(GameManager::kFindingPlayersScene);
  Frame(kLoaderFrame);
  ASSERT_FALSE(firstHandle);

  Loader().OnSearchPlayers();
  EXPECT_EQ(Heard(), 1);
  // Heard() sees only the new listener. A total of 2 here would mean that the destroyed one was
  // called too.
  EXPECT_EQ(SearchListener::heardByAll, 1);
}

TEST_F(LoaderUITest, LeavingTheSceneDropsThePendingSteps) {
  Boot();
  Frame(kLoaderFrame);
  Loader().OnSearchPlayers();
  Wait(2);
  world().LoadScene(GameManager::kFindingPlayersScene);
  Frame(kLoaderFrame);
  EXPECT_FALSE(Loader().isContinueButtonPressed);
  // With the 2 s before the reload this makes 8 s since the press, well past the six after which
  // the dropped load would have come.
  Wait(6);
  EXPECT_EQ(MatchLoads(), 0);
  EXPECT_EQ(Label(), "FIND PLAYERS");
}

}  // namespace
}  // namespace game
