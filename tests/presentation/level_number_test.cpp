/*
 * Checks what a level number writes over its label's designed text, and the fixed goal on the goal
 * pop-up. Each object is built inactive, given its fields, and only then activated, so its
 * component comes up with the final settings.
 */
#include "presentation/level_number.h"

#include <optional>

#include "match/game_fixture.h"
#include "platform/ui/text.h"
#include "presentation/popup_controller.h"

namespace game {
namespace {

class LevelNumberTest : public GameTest {};

TEST_F(LevelNumberTest, ShowsTheStoredLevelAsDesignedOrLeavesTheTextWithoutOne) {
  struct Case {
    std::optional<int> stored;
    bool showWithText, showNextLevel;
    const char* shown;
  };
  // With 4 stored, showNextLevel gives 5 and showWithText puts "Level " in front; with nothing
  // stored the designed text stays.
  const Case cases[] = {
      {4, true, true, "Level 5"}, {4, true, false, "Level 4"}, {4, false, true, "5"},
      {12, false, false, "12"},   {std::nullopt, true, true, "designed"},
  };
  for (const Case& c : cases) {
    // Settings outlive a turn of the loop: without this, the 12 of the fourth case would still be
    // stored for the case that has none.
    engine::StoredSettings::DeleteAll();
    if (c.stored) engine::StoredSettings::SetInt("levelCount", *c.stored);
    engine::GameObject& label = world().CreateObject("Label");
    label.SetActive(false);
    label.AddComponent<engine::Text>()->text = "designed";
    auto* number = label.AddComponent<LevelNumber>();
    number->showWithText = c.showWithText;
    number->showNextLevel = c.showNextLevel;
    // An end panel is drawn the frame it comes up: its level is set by then, not a frame late.
    label.SetActive(true);
    EXPECT_EQ(label.GetComponent<engine::Text>()->text, c.shown) << "as it comes up";
    Frame();
    EXPECT_EQ(label.GetComponent<engine::Text>()->text, c.shown);
    world().DestroyImmediate(label);
  }
}

TEST_F(LevelNumberTest, TheGoalPopUpShowsItsFixedGoal) {
  engine::GameObject& popup = world().CreateObject("Popup");
  popup.SetActive(false);
  auto* goal = popup.AddComponent<PopupController>();
  goal->goalText = world().CreateObject("Goal", &popup.transform()).AddComponent<engine::Text>();
  popup.SetActive(true);
  Frame();
  EXPECT_EQ(goal->goalText->text, "5");
  goal->Hide();
  EXPECT_FALSE(popup.activeSelf());
}

}  // namespace
}  // namespace game
