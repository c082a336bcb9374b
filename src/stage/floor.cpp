#include "stage/floor.h"

namespace game {

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Floor);
