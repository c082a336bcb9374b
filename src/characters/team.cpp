#include "characters/team.h"

namespace game {

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Team);
