#pragma once
#include <cstdint>

namespace engine {

// Clocks of the frame loop. Game time is scaled by the time scale; real time is not.
// Inside a physics-step callback deltaTime is the fixed step.
namespace Time {
// Below this a frame would run more physics steps than it can finish (a denormal step
// never ends the first frame); 10,000 steps a second is far past any use.
inline constexpr float kMinFixedDeltaTime = 1e-4f;

double time();
float deltaTime();
double unscaledTime();
float unscaledDeltaTime();
double fixedTime();
float fixedDeltaTime();
// Steps shorter than kMinFixedDeltaTime, or not finite, are refused with an error.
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
