#pragma once
#include "platform/core/component.h"
#include "platform/core/data/fields.h"
#include "platform/core/handle.h"

namespace engine {
class Text;
}

namespace game {

// The player's own card on the finding-players screen: the stored name (or a stand-in
// until one is chosen) and the level about to be played.
class PlayerCard : public engine::Component {
 public:
  static constexpr const char* kNameless = "You";
  static constexpr const char* kLevelPrefix = "LVL ";

  engine::Handle<engine::Text> nameText;
  engine::Handle<engine::Text> lvlText;

  void Start() override;

  ENGINE_FIELDS(nameText, lvlText);
};

}  // namespace game
