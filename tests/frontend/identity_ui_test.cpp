/*
 * Checks how a card gets its name, level and flag. The first two tests call the static rules for
 * names and levels directly with edge values. The last one builds cards in a running world, lets
 * the component fill its text and image objects, and compares the result with the names asset and
 * the limits the component publishes.
 */
#include "frontend/identity_ui.h"

#include <limits>
#include <regex>
#include <set>
#include <string>

#include "match/game_manager.h"
#include "match/stored_level.h"
#include "platform/data/assets.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/assets_fixture.h"

namespace game {
namespace {

TEST(IdentityUIRules, ANameLineLosesItsLineEnds) {
  struct Case {
    const char* text;
    int index;
    const char* name;
  };
  // Lines count from 0 and an empty line still counts, so "Amara\n\nKenji" at index 1 gives an
  // empty name and not "Kenji". An index past the last line gives an empty name as well.
  const Case cases[] = {
      {"Amara\nKenji\n", 1, "Kenji"},     {"Amara\r\nKenji\r\n", 0, "Amara"}, {"Amara\r\nKenji", 1, "Kenji"},
      {"Amara\n\nKenji", 1, ""},          {"Amara", 3, ""},                   {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IdentityUI::PickName(c.text, c.index), c.name) << c.index;
}

TEST(IdentityUIRules, TheShownLevelIsNearThePlayersAndNeverBelowOne) {
  // The sets drop repeats: for level 1 the offsets -2 to 1 give -1, 0, 1 and 2, which are raised
  // to 1, 1, 1 and 2 and leave {1, 2}.
  std::set<int> atOne, atTen;
  for (int offset = -IdentityUI::kLevelsBelow; offset <= IdentityUI::kLevelsAbove; ++offset) {
    atOne.insert(IdentityUI::ShownLevel(1, offset));
    atTen.insert(IdentityUI::ShownLevel(10, offset));
  }
  EXPECT_EQ(atOne, (std::set<int>{1, 2}));
  EXPECT_EQ(atTen, (std::set<int>{8, 9, 10, 11}));
  // At the top a rival is never shown past the last level, nor wrapped round to "LVL 1".
  for (const int player : {kLastLevel, std::numeric_limits<int>::max()})
    for (int offset = -IdentityUI::kLevelsBelow; offset <= IdentityUI::kLevelsAbove; ++offset) {
      // Adding a positive offset to the largest int would overflow, so the rule has to bound the
      // player's level before it adds.
      const int shown = IdentityUI::ShownLevel(player, offset);
      EXPECT_LE(shown, kLastLevel) << player << " " << offset;
      EXPECT_GE(shown, kLastLevel - IdentityUI::kLevelsBelow) << player << " " << offset;
    }
}

class IdentityUITest : public GameAssetsTest {};

TEST_F(IdentityUITest, ACardShowsAnInventedNameWithANumberAFlagAndALevel) {
  engine::StoredSettings::SetInt("levelCount", 1);
  GameManager::Instance();
  Frame();  // its creation loads a scene; the cards go into that one
  const auto names = engine::Assets::Text(IdentityUI::kNamesAsset);
  ASSERT_GE(names.size(), 100u) << "the names asset holds at least a hundred names";
  // Only the first hundred names may appear on a card. The size check above also keeps begin() +
  // 100 inside the list.
  const std::set<std::string> firstHundred(names.begin(), names.begin() + 100);
  // The first group is lazy and the whole text must match, so all trailing digits go to the
  // number: "Kenji482" splits into "Kenji" and 482. A line end left in the name makes the match
  // fail.
  const std::regex shape(R"(([^\r\n]+?)(\d+))");
  std::set<std::string> flags, shownNames;
  for (int i = 0; i < 60; ++i) {
    engine::GameObject& card = world().CreateObject("Card");
    // The card stays inactive until its three references are set, so nothing that activation
    // starts can find them empty.
    card.SetActive(false);
    auto* identity = card.AddComponent<IdentityUI>();
    identity->nameText = world().CreateObject("Name", &card.transform()).AddComponent<engine::Text>();
    identity->lvlText = world().CreateObject("Level", &card.transform()).AddComponent<engine::Text>();
    identity->flag = world().CreateObject("Flag", &card.transform()).AddComponent<engine::Image>();
    card.SetActive(true);
    Frame();
    std::smatch parts;
    const std::string name = identity->nameText->text;
    ASSERT_TRUE(std::regex_match(name, parts, shape)) << name;
    EXPECT_TRUE(firstHundred.count(parts[1].str())) << name;
    const int number = std::stoi(parts[2].str());
    EXPECT_GE(number, IdentityUI::kSmallestNumber);
    EXPECT_LE(number, IdentityUI::kLargestNumber);
    EXPECT_EQ(identity->myName, name);
    EXPECT_TRUE(identity->lvlText->text == "LVL 1" || identity->lvlText->text == "LVL 2") << identity->lvlText->text;
    ASSERT_TRUE(identity->flag->sprite);
    flags.insert(identity->flag->sprite->name);
    shownNames.insert(parts[1].str());
    world().DestroyImmediate(card);
  }
  // The draws vary, so 60 cards are only asked for clearly more than a few different flags and
  // names, not for an exact count.
  EXPECT_GT(flags.size(), 10u) << "flags are drawn from the whole set";
  EXPECT_GT(shownNames.size(), 20u);
  EXPECT_EQ(Traced("name_chosen").size(), 60u);
}

}  // namespace
}  // namespace game
