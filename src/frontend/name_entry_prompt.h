#pragma once
#include "platform/core/component.h"
#include "platform/core/data/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace game {

// Brings up the name-entry screen over the finding-players screen while the player has
// no name yet, and again when the player asks to change it.
class NameEntryPrompt : public engine::Component {
 public:
  engine::Handle<engine::GameObject> nameEntry;

  // Bound to the player's own card.
  void Open();

  void Awake() override;

  ENGINE_FIELDS(nameEntry);
};

}  // namespace game
