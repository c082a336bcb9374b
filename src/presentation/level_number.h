#pragma once
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

// Shows the stored level on the text of its own object as it comes up, so a panel shown
// mid-match is drawn with its level from its first frame. Without a stored level the text
// stays as designed.
class LevelNumber : public engine::Component {
 public:
  static constexpr const char* kPrefix = "Level ";

  bool showWithText = false;
  bool showNextLevel = false;

  void OnEnable() override;

  ENGINE_FIELDS(showWithText, showNextLevel);
};

}  // namespace game
