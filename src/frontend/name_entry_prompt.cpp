#include "frontend/name_entry_prompt.h"

#include "frontend/player_name.h"
#include "platform/scene/method_registry.h"
#include "presentation/screen_trace.h"

namespace game {

void NameEntryPrompt::Awake() {
  if (nameEntry) nameEntry->SetActive(StoredPlayerName().empty());
}

void NameEntryPrompt::Open() {
  TraceButtonPress("change_name", nameEntry && !nameEntry->activeSelf());
  if (nameEntry) nameEntry->SetActive(true);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::NameEntryPrompt);
ENGINE_METHOD(game::NameEntryPrompt, Open);
