#pragma once
#include <cstddef>

namespace engine {

class World;

// Plugs the tween update into the world's frame loop, at its tweens phase: game-time
// tweens advance by the frame's scaled time, real-time ones by its real time. The first
// tween made installs it by itself; calling it again does nothing.
void InstallTweens(World& world);

// One update of every tween by the given steps, outside the frame loop (benchmarks).
void UpdateTweens(float gameDeltaSeconds, float realDeltaSeconds);

// Tweens and sequences alive, those inside sequences included.
size_t ActiveTweenCount();

}  // namespace engine
