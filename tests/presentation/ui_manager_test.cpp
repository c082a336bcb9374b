/*
 * Checks what the match interface does at the end of a match, on button presses, for the coin bar
 * and on notched phones. The fixture registers a scene builder that is run on each load and wires
 * a UIManager to hidden panels, so every OpenMatch gives fresh panels while the GameManager stays.
 * Tests then end the match or press a button, step time in fixed frames with Wait, and read
 * visibility, scene loads, stored level and trace. The device tests need no match and run on a
 * bare world.
 */
#include "presentation/ui_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "match/match_fixture.h"
#include "match/stored_level.h"
#include "platform/render/camera.h"
#include "platform/ui/slider.h"
#include "platform/ui/system_info.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr double kUiFrame = 1.0 / 60;
constexpr int kLevel = 4;

enum class Outcome { Won, Lost, Draw };

class UIManagerTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // Static because the scene builder is a static function run at each load; it is reset here so
    // that one test's choice does not reach the next.
    sceneShower_ = false;
    // Stored before the GameManager is created, so the manager starts from level 4.
    engine::StoredSettings::SetInt(kLevelKey, kLevel);
    SetScene(GameManager::kGameScene, [] { BuildMatchWithPanels(); });
    // The run's manager survives loads; past level 1 it opens the finding-players scene.
    world().CreateObject("Boot").AddComponent<GameManager>();
    OpenMatch();
    ASSERT_NE(LevelManager::Find(), nullptr);
  }

  // Loaded at the end of one frame, started in the next.
  static void OpenMatch() {
    world().LoadScene(GameManager::kGameScene);
    Frames(2, kUiFrame);
  }

  static void BuildMatchWithPanels() {
    BuildMatchInto({}, [](LevelManager& match) {
      if (!sceneShower_) return;
      engine::GameObject& own = world().CreateObject("SceneShower");
      // Starts hidden, so a test that finds it shown knows the win turned it on.
      own.SetActive(false);
      match.confettiShower = &own;
    });
    // Lives until the function returns, so the UIManager is added and all its references are set
    // within one batch. Ending it earlier would split the two.
    engine::World::LifecycleBatch batch(world());
    engine::GameObject& canvas = world().CreateObject("Canvas");
    auto* ui = canvas.AddComponent<UIManager>();
    // The creation order gives the child indexes 0 to 3 used below. The coin objects are added
    // afterwards so that they do not shift them.
    for (const char* name : {"Complete", "Failed", "Draw", "Confetti"}) {
      world().CreateObject(name, &canvas.transform()).SetActive(false);
    }
    ui->levelCompletePanel = Child(canvas, 0);
    ui->levelFailedPanel = Child(canvas, 1);
    ui->levelDrawPanel = Child(canvas, 2);
    ui->confettiShower = Child(canvas, 3);
    engine::GameObject& bar = world().CreateObject("CoinBar", &canvas.transform());
    ui->coinSlider = bar.AddComponent<engine::Slider>();
    ui->coinCountText = world().CreateObject("CoinCount", &canvas.transform()).AddComponent<engine::Text>();
  }
  static engine::GameObject* Child(engine::GameObject& parent, int index) { return &parent.child(index); }

  static inline bool sceneShower_ = false;

  // Dereferences the search result, so a match scene must be loaded. Call it afresh after a load
  // rather than keeping the reference, since each load builds another UIManager.
  static UIManager& Ui() { return *world().FindObjectOfType<UIManager>(); }
  static bool Shown(const char* name) {
    // Searches transforms with inactive objects included, because the panels start inactive and
    // would otherwise not be found. An unknown name fails the test instead of passing as hidden.
    for (engine::Transform* t : world().FindObjectsOfType<engine::Transform>(true))
      if (t->gameObject().name() == name) return t->gameObject().activeSelf();
    ADD_FAILURE() << "no object " << name;
    return false;
  }
  // Rounds to the nearest whole frame: 0.1 s is 6 frames and 0.05 s is 3. Without the added half,
  // a quotient just under 6 would be cut to 5.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / kUiFrame + 0.5), kUiFrame); }
  int Loads(int scene) const { return static_cast<int>(std::count(loads().begin(), loads().end(), scene)); }

  static void End(Outcome outcome) {
    LevelManager& match = *LevelManager::Find();
    switch (outcome) {
      case Outcome::Won:
        match.WinGame();
        break;
      case Outcome::Lost:
        match.LoseGame();
        break;
      case Outcome::Draw:
        match.DrawGame();
        break;
    }
  }
};

TEST_F(UIManagerTest, EachOutcomeShowsItsOwnPanelOnlyAfterItsDelay) {
  struct Case {
    Outcome outcome;
    const char* panel;
    double delay;
    bool confetti;
  };
  const Case cases[] = {
      {Outcome::Won, "Complete", UIManager::kLevelCompleteDelay, true},
      {Outcome::Lost, "Failed", UIManager::kLevelFailedDelay, false},
      {Outcome::Draw, "Draw", UIManager::kLevelDrawDelay, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    OpenMatch();
    ClearTrace();
    End(c.outcome);
    // Looks 0.05 s before the delay and, after the next wait, 0.05 s past it, which pins the
    // moment to about three frames either side.
    Wait(c.delay - 0.05);
    for (const char* panel : {"Complete", "Failed", "Draw", "Confetti"}) EXPECT_FALSE(Shown(panel)) << panel;
    Wait(0.1);
    EXPECT_TRUE(Shown(c.panel));
    EXPECT_EQ(Shown("Confetti"), c.confetti);
    // Gives another panel with a longer delay time to appear, and a repeated showing time to reach
    // the trace.
    Wait(5);
    for (const char* panel : {"Complete", "Failed", "Draw"}) {
      if (std::string(panel) != c.panel) {
        EXPECT_FALSE(Shown(panel)) << panel;
      }
    }
    EXPECT_EQ(Traced("panel").size(), 1u);
    EXPECT_EQ(Traced("confetti").size(), c.confetti ? 1u : 0u);
  }
}

TEST_F(UIManagerTest, AMatchThatNamesItsOwnShowerKeepsIt) {
  // Has to be set before OpenMatch: the match that SetUp opened was built without the shower.
  sceneShower_ = true;
  OpenMatch();
  End(Outcome::Won);
  Wait(UIManager::kLevelCompleteDelay + 0.1);
  EXPECT_TRUE(Shown("SceneShower"));
  EXPECT_FALSE(Shown("Confetti"));
}

TEST_F(UIManagerTest, OnlyTheFirstButtonPressLeavesAndContinueRaisesTheLevelOnce) {
  struct Case {
    const char* presses;  // c = continue, r = retry
    int levelAfter;
  };
  // The first press decides: "cr" ends on level 5 and "rc" stays on 4. "cc" also ends on 5, not 6.
  const Case cases[] = {
      {"c", kLevel + 1}, {"cc", kLevel + 1}, {"cr", kLevel + 1}, {"r", kLevel}, {"rr", kLevel}, {"rc", kLevel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses);
    // A continue in the case before has raised the stored level, so each case puts it back to 4.
    engine::StoredSettings::SetInt(kLevelKey, kLevel);
    GameManager::Instance().GetLevel();
    OpenMatch();
    // Taken as a baseline because loads add up over the cases and SetUp.
    const int findingBefore = Loads(GameManager::kFindingPlayersScene);
    for (const char* press = c.presses; *press; ++press) {
      if (*press == 'c') Ui().OnTapToContinue();
      if (*press == 'r') Ui().OnTapToRetry();
      // Each press gets its own frame. Two presses use about 0.03 s, so the wait below still ends
      // before the scene change and the 0.2 s after it goes past.
      Frame(kUiFrame);
    }
    Wait(UIManager::kSceneChangeDelay - 0.1);
    EXPECT_EQ(Loads(GameManager::kFindingPlayersScene), findingBefore) << "the press shows before the scene goes";
    Wait(0.2);
    EXPECT_EQ(Loads(GameManager::kFindingPlayersScene), findingBefore + 1);
    EXPECT_EQ(engine::StoredSettings::GetInt(kLevelKey), c.levelAfter);
    // Long enough for a second press to cause a load of its own, if it had started one.
    Wait(1);
    EXPECT_EQ(Loads(GameManager::kFindingPlayersScene), findingBefore + 1);
  }
}

TEST_F(UIManagerTest, AFreshMatchSceneTakesButtonPressesAgain) {
  // Leaves the old UIManager pressed; the load then has to bring one whose flag is clear.
  Ui().OnTapToRetry();
  world().LoadScene(GameManager::kGameScene);
  Frame(kUiFrame);
  EXPECT_FALSE(Ui().isContinueButtonPressed);
  Ui().OnTapToContinue();
  EXPECT_TRUE(Ui().isContinueButtonPressed);
}

TEST_F(UIManagerTest, TheCoinBarShowsTheShareOfTheTargetAndTheCount) {
  struct Case {
    int current, target;
    float fill;
    const char* text;
  };
  // The fill is the share held between 0 and 1: 2 of 5 gives 0.4, 9 of 5 stops at 1, and -2 of 5
  // at 0. With a target of 0 the bar is full for 3 coins and empty for none. The text keeps the
  // raw count, even "-2".
  const Case cases[] = {{0, 5, 0, "0"}, {2, 5, 0.4f, "2"}, {9, 5, 1, "9"}, {3, 0, 1, "3"}, {0, 0, 0, "0"}, {-2, 5, 0, "-2"}};
  for (const Case& c : cases) {
    Ui().UpdateCoinUI(c.current, c.target);
    EXPECT_FLOAT_EQ(Ui().coinSlider->value(), c.fill) << c.current << "/" << c.target;
    EXPECT_EQ(Ui().coinCountText->text, c.text);
  }
}

TEST(UIManagerDevice, OnlyTheListedNotchedModelsCountAsNotched) {
  for (const char* model : {"iPhone10,6", "iPhone11,6", "iPhone12,8", "iPhone10,8"}) EXPECT_TRUE(UIManager::IsXGenDevice(model)) << model;
  // The match is exact: a lower-case letter, a trailing space or the next model number is enough
  // to fail it.
  for (const char* model : {"iPhone12,9", "iphone12,8", "iPhone12,8 ", "SM-G991B", "Linux x86_64", ""})
    EXPECT_FALSE(UIManager::IsXGenDevice(model)) << model;
}

// The platform answers for the device; a stand-in plays each phone in turn.
struct NotchCase {
  const char* model;
  float fieldOfView;
};

class UIManagerNotch : public WorldTest, public testing::WithParamInterface<NotchCase> {};

TEST_P(UIManagerNotch, OnlyANotchedModelWidensTheMainCameraByFiveDegrees) {
  // The lambda holds its own copy of the name, and must be in place before UpdateForDevice asks
  // for the model.
  engine::SystemInfo::SetModelQueryForTests([model = std::string(GetParam().model)] { return model; });
  engine::GameObject& eye = world().CreateObject("Camera");
  eye.SetTag("MainCamera");
  auto* camera = eye.AddComponent<engine::Camera>();
  // The starting angle the cases are measured from: 65 means widened, 60 left alone.
  camera->fieldOfView = 60;
  world().CreateObject("Canvas").AddComponent<UIManager>()->UpdateForDevice();
  EXPECT_FLOAT_EQ(camera->fieldOfView, GetParam().fieldOfView) << GetParam().model;
}

INSTANTIATE_TEST_SUITE_P(Models, UIManagerNotch,
                         testing::Values(NotchCase{"iPhone10,6", 65}, NotchCase{"iPhone11,2", 65},
                                         NotchCase{"iPhone11,6", 65}, NotchCase{"iPhone12,8", 65},
                                         NotchCase{"iPhone12,9", 60}, NotchCase{"iphone11,6", 60},
                                         NotchCase{"SM-G991B", 60}, NotchCase{"Linux x86_64", 60}));

}  // namespace
}  // namespace game
