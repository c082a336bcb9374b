#pragma once
#include <string>

namespace game {

// The player's name in stored settings, under the key the tuning asset names.
std::string PlayerNameKey();
// Empty when the player has not chosen one yet.
std::string StoredPlayerName();
void StorePlayerName(const std::string& name);

}  // namespace game
