/*
 * Rewrites the position in LateUpdate, overriding moves made earlier in the frame.
 */
#include "characters/crown_behaviour.h"

namespace game {

void CrownBehaviour::LateUpdate() { transform().SetPosition(targetPos); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::CrownBehaviour);
