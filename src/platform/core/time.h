#pragma once
#include <cstdint>

namespace engine {

// Clocks of the frame loop. Game time is scaled by the time scale; real time is not.
// Inside a physics-step callback deltaTime is the fixed step.
namespace Time {
double time();
float deltaTime();
double unscaledTime();
float unscaledDeltaTime();
double fixedTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float timeScale();
void SetTimeScale(float scale);  // negative values are taken as 0
int64_t frameCount();
double realtimeSinceStartup();
// A request to the front end; headless runs ignore it and use their fixed frame time.
void SetTargetFrameRate(int framesPerSecond);
int targetFrameRate();
}  // namespace Time

}  // namespace engine
