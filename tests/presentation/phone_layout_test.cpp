// Every screen around the race on the smallest and the largest portrait phones: texts fit
// their boxes (the longest invented names included), everything lies on the screen, and
// buttons are big enough for a thumb.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/identity_ui.h"
#include "frontend/player_name.h"
#include "input_camera/ui_input_fixture.h"
#include "match/game_manager.h"
#include "platform/data/assets.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "presentation/race_position_label.h"
#include "presentation/score_slider.h"

namespace game {
namespace {

// Phones from 320 x 568 to 430 x 932 CSS pixels; the game draws at device pixels.
struct Phone {
  const char* name;
  int cssWidth, cssHeight;
  // Device pixels for each CSS pixel.
  float pixelRatio;
};
constexpr Phone kPhones[] = {{"320x568", 320, 568, 2}, {"390x844", 390, 844, 3}, {"430x932", 430, 932, 3}};
// The smallest target a thumb hits reliably, in CSS pixels.
constexpr float kThumbCssPixels = 44;

class PhoneLayoutTest : public UiInputTest {
 protected:
  void TearDown() override {
    // The screen size is global, so the phone's size must not leak into later tests.
    engine::Screen::SetSize(1080, 1920);
    UiInputTest::TearDown();
  }

  // Builds the longest name a card may have to show: the longest entry of the names asset with the
  // largest number behind it. Length is counted in bytes, and the first of equally long entries
  // wins.
  static std::string LongestName() {
    std::string longest;
    for (const std::string& name : engine::Assets::Text(IdentityUI::kNamesAsset))
      if (name.size() > longest.size()) longest = name;
    return longest + std::to_string(IdentityUI::kLargestNumber);
  }

  // Everything drawn now, checked against the phone.
  static void ExpectFits(const Phone& phone) {
    SCOPED_TRACE(phone.name);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    for (engine::Text* text : world().FindObjectsOfType<engine::Text>()) {
      // An empty text draws nothing, so its box does not matter.
      if (text->text.empty()) continue;
      const engine::ScreenBox box = engine::ScreenBoxOf(text->transform());
      engine::Font* font = engine::Font::Default(text->bold);
      ASSERT_NE(font, nullptr);
      // The font size is scaled to screen pixels to match the box: size 40 at half a pixel per
      // unit is measured at 20. The whole text is measured as a single line.
      const float line = font->MeasureLine(text->text, text->fontSize * box.pixelsPerUnit);
      // One pixel of slack here and at the screen edges absorbs rounding.
      EXPECT_LE(line, box.rect.width + 1) << text->gameObject().name() << " \"" << text->text << "\"";
      EXPECT_GE(box.rect.x, -1) << text->gameObject().name();
      EXPECT_LE(box.rect.xMax(), width + 1) << text->gameObject().name();
      EXPECT_GE(box.rect.y, -1) << text->gameObject().name();
      EXPECT_LE(box.rect.yMax(), height + 1) << text->gameObject().name();
    }
    const auto buttons = world().FindObjectsOfType<engine::Button>();
    // Without this check a screen that failed to build its buttons would pass, as the loop below
    // would have nothing to test.
    EXPECT_FALSE(buttons.empty());
    for (engine::Button* button : buttons) {
      const engine::UiRect rect = button->GetComponent<engine::RectLayout>()->screenRect();
      // The shorter side counts, turned back into CSS pixels: at a ratio of 3 a button needs at
      // least 132 device pixels each way.
      EXPECT_GE(std::min(rect.width, rect.height) / phone.pixelRatio, kThumbCssPixels) << button->gameObject().name();
    }
  }

  // Sets the screen in device pixels, so 320 x 568 at ratio 2 becomes 640 x 1136.
  static void UsePhone(const Phone& phone) {
    engine::Screen::SetSize(static_cast<int>(phone.cssWidth * phone.pixelRatio),
                            static_cast<int>(phone.cssHeight * phone.pixelRatio));
  }
};

TEST_F(PhoneLayoutTest, TheFindingPlayersScreenWithTheLongestNames) {
  for (const Phone& phone : kPhones) {
    // Starts each phone from an empty world, so only objects laid out for this size are measured.
    world().Reset();
    UsePhone(phone);
    engine::StoredSettings::SetInt("levelCount", 188);
    StorePlayerName("Maximiliana");
    GameManager::Instance();
    Frames(1);  // its creation loads a scene; the screen goes into that one
    ASSERT_EQ(engine::LoadSceneFile(AssetsDir() + "/scenes/finding_players.json"), std::nullopt);
    ASSERT_NE(world().Find("PlayerCard"), nullptr);
    // The search includes inactive objects, since rival cards that are still hidden have to be
    // switched on to be measured. The rfind call at position 0 is a test for the name's beginning.
    for (auto* finder : world().FindObjectsOfType<engine::Transform>(true))
      if (finder->gameObject().name().rfind("RivalCard", 0) == 0) finder->gameObject().SetActive(true);
    Frames(2);
    // The long names go in after the cards have had their frames to start, so that start cannot
    // overwrite them. One more frame then lets the layout take them in.
    for (IdentityUI* identity : world().FindObjectsOfType<IdentityUI>()) identity->nameText->text = LongestName();
    Frames(1);
    ExpectFits(phone);
  }
}

TEST_F(PhoneLayoutTest, TheNameEntry) {
  for (const Phone& phone : kPhones) {
    world().Reset();
    UsePhone(phone);
    // Unlike the test above, this one stores no player name and expects the name entry to be
    // there.
    engine::StoredSettings::SetInt("levelCount", 2);
    GameManager::Instance();
    Frames(1);  // its creation loads a scene; the screen goes into that one
    ASSERT_EQ(engine::LoadSceneFile(AssetsDir() + "/scenes/finding_players.json"), std::nullopt);
    Frames(2);
    ASSERT_NE(world().Find("NameEntry"), nullptr);
    // Shows the hidden objects whose names begin with "Joined", so they are measured along with
    // the entry.
    for (auto* entry : world().FindObjectsOfType<engine::Transform>(true))
      if (entry->gameObject().name().rfind("Joined", 0) == 0) entry->gameObject().SetActive(true);
    Frames(2);
    for (IdentityUI* identity : world().FindObjectsOfType<IdentityUI>()) identity->nameText->text = LongestName();
    Frames(1);
    ExpectFits(phone);
  }
}

TEST_F(PhoneLayoutTest, EveryEndPanelOverTheHud) {
  for (const char* panel : {"LevelCompletePanel", "LevelFailedPanel", "LevelDrawPanel"}) {
    for (const Phone& phone : kPhones) {
      // Together with the phone's trace in ExpectFits, a failure names both the panel and the
      // phone.
      SCOPED_TRACE(panel);
      world().Reset();
      UsePhone(phone);
      engine::StoredSettings::SetInt("levelCount", 188);
      engine::GameObject* ui = Place("MatchUI");
      ASSERT_NE(ui, nullptr);
      // Only the panel under test is switched on, over a freshly placed MatchUI, so the panels
      // never overlap each other in a check.
      for (auto* node : world().FindObjectsOfType<engine::Transform>(true))
        if (node->gameObject().name() == panel) node->gameObject().SetActive(true);
      Frames(2);
      ExpectFits(phone);
    }
  }
}

// A 390 x 844 phone with a notch and a home bar, and the plain phones: the markers of
// teams level with one another stack upward only, clear of the notch and of the level's
// pill below the bar.
TEST_F(PhoneLayoutTest, AFullStackOfProgressMarkersKeepsAboveTheLevelPillAndBelowTheNotch) {
  struct Restore {
    ~Restore() { engine::Screen::SetSafeArea({}); }
  } restore;
  constexpr float kNotchCss = 47;
  for (const Phone& phone : kPhones) {
    for (const float notchCss : {0.0f, kNotchCss}) {
      SCOPED_TRACE(std::string(phone.name) + (notchCss > 0 ? " notched" : ""));
      world().Reset();
      UsePhone(phone);
      engine::Screen::SetSafeArea({0, notchCss * phone.pixelRatio, 0, 0});
      engine::StoredSettings::SetInt("levelCount", 3);
      ASSERT_NE(Place("MatchUI"), nullptr);
      const std::vector<std::string> runners{"Runner1", "Runner2", "Runner3", "Runner4"};
      std::vector<engine::GameObject*> markers;
      for (auto* node : world().FindObjectsOfType<engine::Transform>(true))
        if (std::find(runners.begin(), runners.end(), node->gameObject().name()) != runners.end())
          markers.push_back(&node->gameObject());
      ASSERT_EQ(markers.size(), runners.size());
      // Without a match the bar would hide runners it has no team for.
      world().Destroy(*world().FindObjectOfType<ScoreSlider>());
      Frames(1);
      for (engine::GameObject* marker : markers) marker->SetActive(true);
      Frames(2);  // every runner sits at the start of the bar: one stack of four
      engine::GameObject* pill = world().Find("LevelBadge");
      ASSERT_NE(pill, nullptr);
      const float pillTop = engine::ScreenRectOf(pill->transform()).y;
      for (engine::GameObject* marker : markers) {
        const std::string& runner = marker->name();
        const engine::UiRect rect = engine::ScreenRectOf(marker->transform());
        EXPECT_GE(rect.y, notchCss * phone.pixelRatio - 1) << runner << " under the notch";
        EXPECT_LE(rect.yMax(), pillTop + 1) << runner << " over the level's pill";
      }
    }
  }
}

// The place label pops to a larger size when the place changes: at its largest it must
// still lie on the screen.
TEST_F(PhoneLayoutTest, ThePlaceLabelAtTheHeightOfItsPopStaysOnTheScreen) {
  for (const Phone& phone : kPhones) {
    SCOPED_TRACE(phone.name);
    world().Reset();
    UsePhone(phone);
    engine::StoredSettings::SetInt("levelCount", 3);
    ASSERT_NE(Place("MatchUI"), nullptr);
    Frames(2);
    engine::GameObject* place = world().Find("RacePosition");
    ASSERT_NE(place, nullptr);
    const float popScale = place->GetComponent<RacePositionLabel>()->popScale;
    engine::Text* label = place->GetComponent<engine::Text>();
    label->text = "4th";
    place->transform().SetLocalScale({popScale, popScale, 1});
    const engine::ScreenBox box = engine::ScreenBoxOf(place->transform());
    const float line = engine::Font::Default(label->bold)->MeasureLine(label->text, label->fontSize * box.pixelsPerUnit);
    EXPECT_GE(box.rect.x, -1);
    EXPECT_LE(line, box.rect.width + 1) << "the popped place fits its box";
    EXPECT_LE(box.rect.xMax(), engine::Screen::width() + 1);
  }
}

// The free humans' "+N" labels walk under the foot of the screen, where the tutorial's
// line is: drawn under the interface, they still showed through a see-through plate and
// the line no longer read.
TEST_F(PhoneLayoutTest, TheTutorialLineSitsOnAPlateNothingShowsThrough) {
  engine::StoredSettings::SetInt("levelCount", 1);
  ASSERT_NE(Place("MatchUI"), nullptr);
  const engine::Image* plate = nullptr;
  for (auto* node : world().FindObjectsOfType<engine::Transform>(true))
    if (node->gameObject().name() == "TutorialPopup") plate = node->gameObject().GetComponent<engine::Image>();
  ASSERT_NE(plate, nullptr);
  EXPECT_FLOAT_EQ(plate->color.a, 1);
}

// The avatars stand in the 3D scene, which fills the screen's height on every phone,
// while the title and the search button keep their size in the screen's layout: on a
// tall phone the title ran into the player's crown.
TEST_F(PhoneLayoutTest, TheMatchmakingTitleClearsTheCrownAndTheRivalsCardsClearTheButton) {
  // The status bar, notch or island above and the home bar below, in CSS pixels, of
  // phones of these sizes.
  constexpr float kInsets[][2] = {{20, 0}, {47, 34}, {59, 34}};
  static_assert(std::size(kInsets) == std::size(kPhones));
  struct Restore {
    ~Restore() { engine::Screen::SetSafeArea({}); }
  } restore;
  for (size_t i = 0; i < std::size(kPhones); ++i) {
    const Phone& phone = kPhones[i];
    SCOPED_TRACE(phone.name);
    world().Reset();
    UsePhone(phone);
    engine::Screen::SetSafeArea({0, kInsets[i][0] * phone.pixelRatio, 0, kInsets[i][1] * phone.pixelRatio});
    engine::StoredSettings::SetInt("levelCount", 4);
    StorePlayerName("Ada");
    GameManager::Instance();
    Frames(1);  // its creation loads a scene; the screen goes into that one
    ASSERT_EQ(engine::LoadSceneFile(AssetsDir() + "/scenes/finding_players.json"), std::nullopt);
    for (auto* node : world().FindObjectsOfType<engine::Transform>(true))
      if (node->gameObject().name().rfind("RivalCard", 0) == 0) node->gameObject().SetActive(true);
    Frames(2);
    const float height = static_cast<float>(engine::Screen::height());
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);

    float crownTop = height;  // pixels from the top
    engine::GameObject* crown = world().Find("Crown");
    ASSERT_NE(crown, nullptr);
    for (const engine::MeshRenderer* part : crown->GetComponentsInChildren<engine::MeshRenderer>()) {
      const engine::Vector3 top = part->transform().position() + engine::Vector3{0, part->transform().lossyScale().y / 2, 0};
      crownTop = std::min(crownTop, height - camera->WorldToScreenPoint(top).y);
    }
    const engine::UiRect title = engine::ScreenRectOf(world().Find("Title")->transform());
    EXPECT_LT(title.yMax(), crownTop) << "the title's foot is below the crown's top";

    const engine::UiRect button = engine::ScreenRectOf(world().Find("SearchButton")->transform());
    for (const char* card : {"RivalCard2", "RivalCard3"}) {
      const engine::UiRect shown = engine::ScreenRectOf(world().Find(card)->transform());
      EXPECT_LT(shown.yMax(), button.y) << card << " runs into the search button";
    }
  }
}

// A 390 x 844 phone with a notch and a home bar: the dimmed backdrop behind every panel
// that covers the screen reaches all of its edges, while what the panel shows keeps
// inside the safe area.
TEST_F(PhoneLayoutTest, BackdropsFillANotchedScreenWhileTheirContentKeepsClearOfTheNotch) {
  const Phone& phone = kPhones[1];
  constexpr float kNotchCss = 47, kHomeBarCss = 34;
  struct Restore {
    ~Restore() { engine::Screen::SetSafeArea({}); }
  } restore;
  for (const char* panel : {"LevelCompletePanel", "LevelFailedPanel", "LevelDrawPanel", "NameEntry"}) {
    SCOPED_TRACE(panel);
    world().Reset();
    UsePhone(phone);
    const engine::Screen::Insets insets{0, kNotchCss * phone.pixelRatio, 0, kHomeBarCss * phone.pixelRatio};
    engine::Screen::SetSafeArea(insets);
    engine::StoredSettings::SetInt("levelCount", 3);
    if (std::string(panel) == "NameEntry") {
      GameManager::Instance();
      Frames(1);  // its creation loads a scene; the screen goes into that one
      ASSERT_EQ(engine::LoadSceneFile(AssetsDir() + "/scenes/finding_players.json"), std::nullopt);
    } else {
      ASSERT_NE(Place("MatchUI"), nullptr);
    }
    engine::GameObject* shown = nullptr;
    for (auto* node : world().FindObjectsOfType<engine::Transform>(true))
      if (node->gameObject().name() == panel) shown = &node->gameObject();
    ASSERT_NE(shown, nullptr);
    shown->SetActive(true);
    Frames(2);

    const auto* backdrop = shown->GetComponent<engine::Image>();
    ASSERT_NE(backdrop, nullptr);
    engine::UiDrawList list;
    list.Clear(engine::Screen::width(), engine::Screen::height());
    backdrop->Draw(list, shown->GetComponent<engine::RectLayout>()->screenRect(), 1);
    ASSERT_EQ(list.quads.size(), 1u);
    const engine::UiRect drawn = list.quads[0].rect;
    EXPECT_NEAR(drawn.x, 0, 0.5f);
    EXPECT_NEAR(drawn.y, 0, 0.5f);
    EXPECT_NEAR(drawn.xMax(), engine::Screen::width(), 0.5f);
    EXPECT_NEAR(drawn.yMax(), engine::Screen::height(), 0.5f);

    for (const engine::Text* text : shown->GetComponentsInChildren<engine::Text>()) {
      if (text->text.empty()) continue;
      const engine::UiRect box = engine::ScreenRectOf(text->transform());
      EXPECT_GE(box.y, insets.top - 1) << text->gameObject().name() << " under the notch";
      EXPECT_LE(box.yMax(), engine::Screen::height() - insets.bottom + 1) << text->gameObject().name() << " over the home bar";
    }
  }
}

}  // namespace
}  // namespace game
