#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class Text;
}

namespace game {

// The player's own card on the finding-players screen: the stored name (or a stand-in
// until one is chosen, or while it is blank) and the level about to be played. The name is cut to the name
// field's limit, since stored settings may hold a longer one (an older build, a hand edit).
class PlayerCard : public engine::Component {
 public:
  static constexpr const char* kNameless = "You";
  static constexpr const char* kLevelPrefix = "LVL ";

  engine::Handle<engine::Text> nameText;
  engine::Handle<engine::Text> lvlText;
  int nameCharacterLimit = 0;  // code points; 0 for any length

  void Start() override;

  ENGINE_FIELDS(nameText, lvlText, nameCharacterLimit);
  ENGINE_FIELD_RANGES((nameCharacterLimit, 0, 100));
};

}  // namespace game
