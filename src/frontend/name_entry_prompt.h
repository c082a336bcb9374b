#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

// Brings up the name-entry screen over the finding-players screen while the player has
// no name yet, and again when the player asks to change it before the search starts.
class NameEntryPrompt : public engine::Component {
 public:
  engine::Handle<engine::GameObject> nameEntry;

  // Bound to the player's own card.
  void Open();

  void Awake() override;

  ENGINE_FIELDS(nameEntry);

 private:
  bool isSearchStarted_ = false;
};

}  // namespace game
