#pragma once
#include "platform/base/math/color.h"

namespace game {

// A team's colour from the tuning asset (round again past the last one), white without one.
engine::Color TeamColor(int teamId);

}  // namespace game
