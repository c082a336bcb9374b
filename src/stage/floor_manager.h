#pragma once
#include "platform/core/component.h"

namespace game {

// The stage's list of floors. So far only a type the match can refer to; cutting and lining
// up the floors comes with the stage itself.
class FloorManager : public engine::Component {};

}  // namespace game
