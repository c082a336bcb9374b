/*
 * Fills both labels once, at Start, so a name or level that changes later shows only when a new
 * card starts.
 */
#include "frontend/player_card.h"

#include <string>

#include "frontend/player_name.h"
#include "match/game_manager.h"
#include "platform/ui/text.h"

namespace game {

void PlayerCard::Start() {
  const std::string name = StoredPlayerName();
  if (nameText) nameText->text = name.empty() ? kNameless : name;
  if (lvlText) lvlText->text = kLevelPrefix + std::to_string(GameManager::Instance().currentLevel);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PlayerCard);
