/*
 * Reads and sets the one process-wide Clock, created on first use. While inFixedStep is set,
 * time() and deltaTime() return the fixed-step values; the other getters return the same field in
 * either case.
 */
#include "platform/base/time.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/base/clock.h"
#include "platform/base/debug_log.h"

namespace engine {

namespace detail {
Clock& TheClock() {
  static Clock clock;
  return clock;
}
}  // namespace detail

namespace Time {
using detail::TheClock;
double time() { return TheClock().inFixedStep ? TheClock().fixedTime : TheClock().time; }
float deltaTime() { return TheClock().inFixedStep ? TheClock().fixedDeltaTime : TheClock().deltaTime; }
double unscaledTime() { return TheClock().unscaledTime; }
float unscaledDeltaTime() { return TheClock().unscaledDeltaTime; }
double fixedTime() { return TheClock().fixedTime; }
float fixedDeltaTime() { return TheClock().fixedDeltaTime; }
void SetFixedDeltaTime(float seconds) {
  // The negated >= also refuses NaN, which fails every comparison; isfinite catches infinity. A
  // step of 0.00005 is logged and the previous step stays.
  if (!(seconds >= kMinFixedDeltaTime) || !std::isfinite(seconds)) {
    std::ostringstream message;
    message << "time: a fixed step of " << seconds << " s refused (expected " << kMinFixedDeltaTime
            << " s or more)";
    Debug::LogError(message.str());
    return;
  }
  TheClock().fixedDeltaTime = seconds;
}
float timeScale() { return TheClock().timeScale; }
// With 0 as the first argument a NaN scale becomes 0 too, since max returns its first argument
// when the comparison is false.
void SetTimeScale(float scale) { TheClock().timeScale = std::max(0.0f, scale); }
int64_t frameCount() { return TheClock().frameCount; }
double realtimeSinceStartup() { return TheClock().unscaledTime; }
void SetTargetFrameRate(int framesPerSecond) { TheClock().targetFrameRate = framesPerSecond; }
int targetFrameRate() { return TheClock().targetFrameRate; }
}  // namespace Time

}  // namespace engine
