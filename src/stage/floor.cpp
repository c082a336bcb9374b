#include "stage/floor.h"

namespace game {

void Floor::Describe(engine::Fields<Floor>& f) { f.Add("id", &Floor::id); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Floor);
