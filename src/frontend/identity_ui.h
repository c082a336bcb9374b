#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "match/team_ids.h"
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// An opponent's identity card: an invented name with a number, a flag and a level near
// the player's, all made up on the device the first time the card comes on, before it is
// ever drawn. A card that stands for a rival team shows that rival as first found for the
// coming match, so the name entry and the finding-players screen agree.
class IdentityUI : public engine::Component {
 public:
  static constexpr const char* kNamesAsset = "botNames";
  static constexpr const char* kFlagsFolder = "Flags";
  static constexpr const char* kLevelPrefix = "LVL ";
  // Names come from the first this many lines of the names asset.
  static constexpr int kNameLines = 100;
  static constexpr int kSmallestNumber = 10;
  static constexpr int kLargestNumber = 199;
  // The shown level lies this far from the player's, both ends included, and never below 1.
  static constexpr int kLevelsBelow = 2;
  static constexpr int kLevelsAbove = 1;

  std::string myName;
  // The team id of the rival this card shows; 0 for a card of no team in particular.
  int rival = 0;
  engine::Handle<engine::Text> nameText;
  engine::Handle<engine::Text> lvlText;
  engine::Handle<engine::Image> flag;

  void OnEnable() override;

  // A name line cut from the asset's text, its line ends removed; empty when the text
  // has no lines.
  static std::string PickName(std::string_view names, int index);
  static int ShownLevel(int playerLevel, int offset);

  ENGINE_FIELDS(rival, nameText, lvlText, flag);
  ENGINE_FIELD_RANGES((rival, 0, kLastTeamId));

 private:
  void MakeUp();
  bool madeUp_ = false;
};

}  // namespace game
