#pragma once
#include <cstddef>

namespace engine {

class World;

// Plugs the tween update into the world's frame loop, at its tweens phase: game-time
// tweens advance by the frame's scaled time, real-time ones by its real time. Installing
// it more than once still updates tweens once per frame.
void InstallTweens(World& world);

// One update of every tween by the given steps; the frame hook calls this. Tests use it
// directly.
void UpdateTweens(float gameDeltaSeconds, float realDeltaSeconds);

// Tweens and sequences alive, those inside sequences included.
size_t ActiveTweenCount();

}  // namespace engine
