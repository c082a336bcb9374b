#include <algorithm>
#include <string>
#include <vector>

#include "frontend/loader_ui.h"
#include "frontend/menu_manager.h"
#include "frontend/player_card.h"
#include "frontend/player_name.h"
#include "input_camera/ui_input_fixture.h"
#include "match/game_manager.h"
#include "match/level_manager.h"
#include "pilot/screen_pilot.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "presentation/sound_manager.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

// The shipped finding-players scene, reached from boot as a player past level 1 reaches it.
class FindingPlayersSceneTest : public UiInputTest {
 protected:
  // The builder only runs when the scene is loaded, so a broken scene file is reported as a
  // failure during Boot and not here.
  void SetUp() override {
    UiInputTest::SetUp();
    SetScene(GameManager::kFindingPlayersScene, [] {
      if (auto error = engine::LoadSceneFile(AssetsDir() + "/scenes/finding_players.json")) ADD_FAILURE() << *error;
    });
  }

  // An empty name is not stored at all, which gives a player who has never entered one. The
  // assertion at the end leaves only this helper; the calling test still runs on.
  void Boot(int level, const char* playerName = "Ada") {
    engine::StoredSettings::SetInt("levelCount", level);
    if (*playerName) StorePlayerName(playerName);
    world().CreateObject("Boot").AddComponent<GameManager>();
    Frame(kFrame);
    Frame(kFrame);
    ASSERT_EQ(world().activeSceneIndex(), GameManager::kFindingPlayersScene);
  }

  // A missing object gives a readable text such as "<missing SearchButton>", so the comparison
  // fails with the name in its message instead of following a null pointer.
  static std::string TextOf(const char* objectName) {
    engine::GameObject* object = world().Find(objectName);
    return object ? object->GetComponentInChildren<engine::Text>()->text : "<missing " + std::string(objectName) + ">";
  }

  // A finger's tap in the middle of the named control.
  static void Tap(const char* objectName) {
    const engine::UiRect rect = world().Find(objectName)->GetComponent<engine::RectLayout>()->screenRect();
    const double x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
    // Down and up are both fed before the one frame that handles them, so a whole tap costs a
    // single frame.
    engine::Input::FeedPointer({engine::PointerPhase::Down, x, y});
    engine::Input::FeedPointer({engine::PointerPhase::Up, x, y});
    Frame(kFrame);
  }

  int MatchLoads() const {
    return static_cast<int>(std::count(loads().begin(), loads().end(), GameManager::kGameScene));
  }
};

TEST_F(FindingPlayersSceneTest, ShowsTheStoredLevelAndASearchButtonInsideAPortraitScreen) {
  Boot(7);
  EXPECT_EQ(TextOf("LevelLabel"), "Level 7");
  EXPECT_EQ(TextOf("SearchButton"), "FIND PLAYERS");
  const engine::UiRect button = world().Find("SearchButton")->GetComponent<engine::RectLayout>()->screenRect();
  EXPECT_GT(button.width, 0.5f * engine::Screen::width());
  EXPECT_GE(button.x, 0);
  EXPECT_LE(button.xMax(), engine::Screen::width());
  // Screen y grows downwards, so a y above half the height means the lower half.
  EXPECT_GT(button.y, 0.5f * engine::Screen::height());  // in the thumb's half of the screen
  EXPECT_LE(button.yMax(), engine::Screen::height());
}

TEST_F(FindingPlayersSceneTest, TappingSearchRaisesTheSearchOnceAndTheMatchLoadsSixSecondsLater) {
  Boot(3);
  int searches = 0;
  GameManager::Instance().SearchEvent().SubscribeUnowned([&searches] { ++searches; });
  Tap("SearchButton");
  // The second tap comes one frame after the first, when the search is already running, and must
  // not raise it again.
  Tap("SearchButton");
  EXPECT_EQ(searches, 1);
  EXPECT_EQ(TextOf("SearchButton"), LoaderUI::kFindingText);

  // About 5.1 s after the taps the label has moved on but the match has not loaded; one more
  // second takes the total past six.
  Frames(static_cast<int>(5.1 / kFrame), kFrame);
  EXPECT_EQ(TextOf("SearchButton"), LoaderUI::kLoadingText);
  EXPECT_EQ(MatchLoads(), 0);
  Frames(static_cast<int>(1.0 / kFrame), kFrame);
  EXPECT_EQ(MatchLoads(), 1);
  EXPECT_EQ(searches, 1);
}

TEST_F(FindingPlayersSceneTest, SoundManagerThereListensToNoMatch) {
  Boot(2);
  ASSERT_NE(SoundManager::Instance(), nullptr);
  // Looked for both by type and by object name, so neither the component nor an empty object of
  // that name may be in this scene.
  EXPECT_EQ(LevelManager::Find(), nullptr);
  EXPECT_EQ(world().Find("LevelManager"), nullptr);
}

TEST_F(FindingPlayersSceneTest, ThreeRivalsWithNamesFlagsAndLevelsArriveBeforeTheMatchLoads) {
  Boot(5);
  EXPECT_EQ(TextOf("PlayerCard"), "Ada");
  Tap("SearchButton");
  // The rivals' turns come at 0, 2 and 4 s, each with up to half a second on top, so the last is
  // there by 4.5 s and the match is still more than a second away.
  Frames(static_cast<int>(4.6 / kFrame), kFrame);
  ASSERT_EQ(Traced("player_found").size(), 3u);
  for (const char* card : {"RivalCard1", "RivalCard2", "RivalCard3"}) {
    engine::GameObject* shown = world().Find(card);
    ASSERT_NE(shown, nullptr) << card << " is shown";
    const engine::UiRect rect = shown->GetComponent<engine::RectLayout>()->screenRect();
    EXPECT_GE(rect.x, 0) << card;
    EXPECT_LE(rect.xMax(), engine::Screen::width()) << card;
  }
  // One name for each rival and none for the player, whose card shows the stored one.
  EXPECT_EQ(Traced("name_chosen").size(), 3u);
  EXPECT_EQ(MatchLoads(), 0);
}

TEST_F(FindingPlayersSceneTest, APlayerWithoutANameIsAskedForOneAndSeesItOnTheCardAfterwards) {
  Boot(2, "");
  ASSERT_NE(world().Find("NameEntry"), nullptr) << "the name entry comes up over the search";
  Tap("SearchButton");
  EXPECT_TRUE(Traced("button", "button", "search").empty()) << "the name entry covers the search button";

  // The field is still empty: the first press shows the prompt, the second hides it, and neither
  // may store a name.
  Tap("GoButton");
  EXPECT_EQ(TextOf("LoadingText"), MenuManager::kEnterNamePrompt);
  Tap("GoButton");
  EXPECT_EQ(world().Find("LoadingText"), nullptr) << "a second empty press hides the prompt again";
  EXPECT_EQ(StoredPlayerName(), "");

  world().Find("NameField")->GetComponent<engine::InputField>()->SetText("Grace");
  Tap("GoButton");
  EXPECT_EQ(StoredPlayerName(), "Grace");
  // The field and the button go soon after a name is accepted, well before the scene opens again.
  Frames(static_cast<int>(0.4 / kFrame), kFrame);
  EXPECT_EQ(world().Find("NameField"), nullptr);
  EXPECT_EQ(world().Find("GoButton"), nullptr);
  // Three rivals join within 1.5 + 3 x 1.1 s, then "Starting race" runs for a second.
  Frames(static_cast<int>(6.5 / kFrame), kFrame);
  EXPECT_EQ(world().Find("NameEntry"), nullptr) << "the finding-players scene opened again";
  EXPECT_EQ(TextOf("PlayerCard"), "Grace");
  Tap("SearchButton");
  // One trace in the whole test: the tap made while the name entry covered the button left none.
  EXPECT_EQ(Traced("button", "button", "search").size(), 1u);
}

// A thumb that lands twice on GO before the screen changes: the name is taken once, the
// field and the button stay hidden through the wait.
TEST_F(FindingPlayersSceneTest, AQuickSecondPressOnGoDoesNothing) {
  Boot(3, "");
  world().Find("NameField")->GetComponent<engine::InputField>()->SetText("Grace");
  Tap("GoButton");
  Tap("GoButton");
  const auto presses = Traced("button", "button", "go");
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_FALSE(presses[1].value("acted", true)) << "the second press is ignored";
  EXPECT_EQ(Traced("name_chosen", "player", true).size(), 1u);
  Frames(static_cast<int>(0.4 / kFrame), kFrame);
  EXPECT_EQ(world().Find("NameField"), nullptr);
  EXPECT_EQ(world().Find("GoButton"), nullptr);
}

struct OneSearchCase {
  const char* name;
  int level;
  std::vector<const char*> rivalCards;  // the finding-players cards of the rivals who race
};

class FindingPlayersOneSearchTest : public FindingPlayersSceneTest,
                                    public ::testing::WithParamInterface<OneSearchCase> {
 protected:
  // Every card on screen shows a made-up rival, never the scene's stand-in name.
  static void ExpectNoStandIn(const char* when) {
    for (const char* card : {"RivalCard1", "RivalCard2", "RivalCard3", "Joined0", "Joined1", "Joined2"}) {
      engine::GameObject* shown = world().Find(card);
      if (!shown || !shown->activeInHierarchy()) continue;
      const std::string name = NameOn(card);
      EXPECT_TRUE(name != "Player" && !name.empty()) << card << " shows \"" << name << "\" " << when;
    }
  }

  static std::string NameOn(const char* card) {
    engine::GameObject* shown = world().Find(card);
    if (!shown) return "<" + std::string(card) + " not shown>";
    return shown->transform().Find("Name")->gameObject().GetComponent<engine::Text>()->text;
  }
};

// The name entry shows rivals joining, then the finding-players screen finds rivals: the
// two are one search, so they show the same rivals, and only those who race.
TEST_P(FindingPlayersOneSearchTest, TheNameEntryAndTheSearchShowTheSameRivals) {
  const OneSearchCase& c = GetParam();
  Boot(c.level, "");
  world().Find("NameField")->GetComponent<engine::InputField>()->SetText("Grace");
  Tap("GoButton");
  std::vector<std::string> joined(3);
  for (int frame = 0; frame < static_cast<int>(7 / kFrame) && world().Find("NameEntry"); ++frame) {
    Frame(kFrame);
    ExpectNoStandIn("in the name entry");
    for (size_t i = 0; i < joined.size(); ++i) {
      const std::string entry = "Joined" + std::to_string(i);
      if (world().Find(entry.c_str())) joined[i] = NameOn(entry.c_str());
    }
  }
  ASSERT_EQ(world().Find("NameEntry"), nullptr) << "the finding-players scene opened again";
  const auto seen = std::count_if(joined.begin(), joined.end(), [](const std::string& name) { return !name.empty(); });
  EXPECT_EQ(seen, static_cast<long>(c.rivalCards.size())) << "only the rivals who race join";

  Tap("SearchButton");
  for (int frame = 0; frame < static_cast<int>(4.8 / kFrame); ++frame) {
    Frame(kFrame);
    ExpectNoStandIn("in the search");
  }
  for (size_t i = 0; i < c.rivalCards.size(); ++i) EXPECT_EQ(NameOn(c.rivalCards[i]), joined[i]) << c.rivalCards[i];
}

INSTANTIATE_TEST_SUITE_P(Levels, FindingPlayersOneSearchTest,
                         ::testing::Values(OneSearchCase{"OneRival", 2, {"RivalCard1"}},
                                           OneSearchCase{"EveryRival", 4, {"RivalCard1", "RivalCard2", "RivalCard3"}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FindingPlayersSceneTest, TheNextMatchIsSearchedForAnew) {
  GameManager& run = GameManager::Instance();
  Frame(kFrame);
  EXPECT_EQ(run.KeepRival(2, {"Amara12", nullptr, 3}).name, "Amara12");
  EXPECT_EQ(run.KeepRival(2, {"Kenji40", nullptr, 4}).name, "Amara12") << "found once for the match";
  EXPECT_EQ(run.KeepRival(1, {"Kenji40", nullptr, 4}).name, "Kenji40");
  run.LoadFindingPlayersScene();
  EXPECT_EQ(run.FoundRival(2), nullptr);
  EXPECT_EQ(run.FoundRival(1), nullptr);
}

TEST_F(FindingPlayersSceneTest, TappingTheOwnCardBringsTheNameEntryBack) {
  Boot(4);
  EXPECT_EQ(world().Find("NameEntry"), nullptr);
  Tap("PlayerCard");
  ASSERT_NE(world().Find("NameEntry"), nullptr);
  // The field comes up holding the stored name, not empty.
  EXPECT_EQ(world().Find("NameField")->GetComponent<engine::InputField>()->text(), "Ada");
}

// Once the search runs the match is on its way: a name half typed over it would be lost
// when the match loads, so the card no longer opens the name entry.
TEST_F(FindingPlayersSceneTest, DuringTheSearchTheOwnCardDoesNotBringTheNameEntry) {
  Boot(4);
  Tap("SearchButton");
  Tap("PlayerCard");
  EXPECT_EQ(world().Find("NameEntry"), nullptr);
  const auto presses = Traced("button", "button", "change_name");
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_FALSE(presses[0].value("acted", true));
}

TEST_F(FindingPlayersSceneTest, ThePilotGivesANameThenSearchesOnceAndTheMatchLoads) {
  Boot(3, "");
  // The pilot's steps enter through the same pointer feed as Tap, so it has to hit the controls as
  // a finger would.
  ScreenPilot pilot([](const engine::PointerStep& step) { engine::Input::FeedPointer(step); });
  // The loop stops at the match load; 22 s is only the limit. The name entry takes about 6 s and
  // the search another 6, so a pilot that gets stuck ends here and fails the checks below.
  for (int frame = 0; frame < static_cast<int>(22 / kFrame) && MatchLoads() == 0; ++frame) {
    pilot.Step();
    Frame(kFrame);
  }
  EXPECT_EQ(StoredPlayerName(), ScreenPilot::kPilotName);
  EXPECT_EQ(Traced("button", "button", "go").size(), 1u);
  EXPECT_EQ(Traced("button", "button", "search").size(), 1u) << "each button once";
  EXPECT_EQ(MatchLoads(), 1);
}

// The web build lowers its drawing resolution between any two frames when frames run
// slow, and the pilot's finger is down across one frame boundary: its lift must still
// land on the button it pressed, or the tap does nothing and the pilot never tries again.
TEST_F(FindingPlayersSceneTest, ThePilotsSearchActsWhenTheDrawingSizeDropsWhileItsFingerIsDown) {
  struct KeptScreen {
    int width = engine::Screen::width(), height = engine::Screen::height();
    ~KeptScreen() { engine::Screen::SetSize(width, height); }
  } kept;
  // A 390 x 844 phone at twice its CSS pixels, then one step of the governor's 0.8.
  engine::Screen::SetSize(780, 1688);
  Boot(3);
  bool pressed = false, dropped = false;
  ScreenPilot pilot([&pressed](const engine::PointerStep& step) {
    if (step.phase == engine::PointerPhase::Down) pressed = true;
    engine::Input::FeedPointer(step);
  });
  for (int frame = 0; frame < static_cast<int>(3 / kFrame); ++frame) {
    pilot.Step();
    Frame(kFrame);
    if (pressed && !dropped) {
      engine::Screen::SetSize(624, 1350);
      dropped = true;
    }
  }
  ASSERT_TRUE(dropped) << "the pilot never pressed";
  EXPECT_EQ(Traced("button", "button", "search").size(), 1u);
}

// A stored name may be longer than the name field allows, or carry a line break (an older
// build, a hand-edited settings file): the card shows one line of at most 12 characters.
struct StoredNameCase {
  const char* name;
  const char* stored;
  const char* shown;
};

#define SMILE "\xF0\x9F\x99\x82"
const StoredNameCase kStoredNameCases[] = {
    {"LongerThanTheField", "Maximilianus Augustus", "Maximilianus"},
    {"LineBreak", "Ada\nLovelace", "AdaLovelace"},
    {"OnlySpaces", "   ", PlayerCard::kNameless},
    {"LettersOutsideAscii", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
    {"CountsCharactersNotBytes", SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE,
     SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE SMILE},
};
#undef SMILE

class StoredNameOnTheCard : public FindingPlayersSceneTest, public testing::WithParamInterface<StoredNameCase> {};

TEST_P(StoredNameOnTheCard, IsOneLineWithinTheNameFieldsLimit) {
  Boot(2, GetParam().stored);
  EXPECT_EQ(TextOf("PlayerCard"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Names, StoredNameOnTheCard, testing::ValuesIn(kStoredNameCases),
                         [](const testing::TestParamInfo<StoredNameCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
