#include "characters/team.h"

namespace game {

void Team::Describe(engine::Fields<Team>& f) { f.Add("id", &Team::id); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Team);
