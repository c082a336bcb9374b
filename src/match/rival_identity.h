#pragma once
#include <string>

#include "platform/ui/sprite.h"

namespace game {

// A rival the search invented for the coming match: its name with a number, its flag
// and the level it shows.
struct RivalIdentity {
  std::string name;
  engine::SpriteRef flag;
  int level = 1;
};

}  // namespace game
