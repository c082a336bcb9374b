#include "frontend/name_entry_prompt.h"

#include "frontend/player_name.h"
#include "match/game_manager.h"
#include "platform/scene/method_registry.h"
#include "presentation/screen_trace.h"

namespace game {

void NameEntryPrompt::Awake() {
  if (nameEntry) nameEntry->SetActive(StoredPlayerName().empty());
  GameManager::Instance().SearchEvent().Subscribe(*this, [this] { isSearchStarted_ = true; });
}

void NameEntryPrompt::Open() {
  // The match loads a few seconds after the search: a name typed over it would be lost.
  const bool opens = nameEntry && !nameEntry->activeSelf() && !isSearchStarted_;
  TraceButtonPress("change_name", opens);
  if (opens) nameEntry->SetActive(true);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::NameEntryPrompt);
ENGINE_METHOD(game::NameEntryPrompt, Open);
