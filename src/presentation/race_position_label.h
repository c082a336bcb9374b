#pragma once
#include <string>

#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

// The player's place in the race ("1st", "2nd", ...) on the text of its own object,
// counted from how far along the stage each racing leader is; it pops when it changes.
class RacePositionLabel : public engine::Component {
 public:
  float popSeconds = 0.35f;
  float popScale = 1.5f;

  void LateUpdate() override;

  // 1 → "1st", 2 → "2nd", 3 → "3rd", 4 → "4th", 11 → "11th", 22 → "22nd".
  static std::string Ordinal(int place);
  // The player's place: one more than the racing leaders strictly further along.
  static int PlaceOfPlayer();

  ENGINE_FIELDS(popSeconds, popScale);
  ENGINE_FIELD_RANGES((popSeconds, 0.01f, 10.0f), (popScale, 0.1f, 10.0f));

 private:
  int shown_ = 0;
  float sincePop_ = 1e9f;
};

}  // namespace game
