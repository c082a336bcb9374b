#include "frontend/player_card.h"

#include <algorithm>
#include <string>

#include "frontend/player_name.h"
#include "match/game_manager.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"

namespace game {

void PlayerCard::Start() {
  const std::string name = engine::SingleLine(StoredPlayerName(), static_cast<size_t>(std::max(nameCharacterLimit, 0)));
  // A name of spaces alone shows as no name rather than as an empty card.
  const bool blank = name.find_first_not_of(' ') == std::string::npos;
  if (nameText) nameText->text = blank ? kNameless : name;
  if (lvlText) lvlText->text = kLevelPrefix + std::to_string(GameManager::Instance().currentLevel);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PlayerCard);
