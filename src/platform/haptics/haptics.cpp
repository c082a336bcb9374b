/*
 * Passes each haptic request through one gate that checks the flag, records the outcome and then
 * plays it. The public calls differ only in the type they hand to Request. PlayOnMotor prefers an
 * installed motor and otherwise uses the browser, if built for it.
 */
#include "platform/haptics/haptics.h"

#include "platform/base/trace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

struct HapticsState {
  bool enabled = true;
  Haptics::Motor motor;
};

HapticsState& state() {
  static HapticsState s;
  return s;
}

#ifdef __EMSCRIPTEN__
// Patterns in milliseconds, vibrate and pause alternating: a tick, a double pulse for a
// win, a longer buzz with a stutter for a loss, a firmer single tap.
EM_JS(void, VibratePattern, (int type), {
  if (!navigator.vibrate) return;
  const patterns = [[12], [30, 60, 40], [80, 50, 80, 50, 120], [28]];
  try { navigator.vibrate(patterns[type] || [12]); } catch (e) {}
});
#endif

void PlayOnMotor(HapticType type) {
  // An installed motor replaces the browser's vibration instead of adding to it; setting an empty
  // one restores the platform path.
  if (state().motor) {
    state().motor(type);
    return;
  }
#ifdef __EMSCRIPTEN__
  // The enum's value is the index into the pattern table, so both must keep the same order: Medium
  // is 3 and plays the fourth pattern.
  VibratePattern(static_cast<int>(type));
#endif
}

void Request(HapticType type) {
  const bool dropped = !state().enabled;
  Trace::Event("haptic", {{"type", HapticTypeName(type)}, {"dropped", dropped}});
  if (!dropped) PlayOnMotor(type);
}

}  // namespace

void Haptics::Light() { Request(HapticType::Light); }
void Haptics::Medium() { Request(HapticType::Medium); }
void Haptics::Success() { Request(HapticType::Success); }
void Haptics::Failure() { Request(HapticType::Failure); }
bool Haptics::enabled() { return state().enabled; }
void Haptics::SetEnabled(bool on) { state().enabled = on; }
void Haptics::SetMotorForTests(Motor motor) { state().motor = std::move(motor); }

std::string_view HapticTypeName(HapticType type) {
  switch (type) {
    case HapticType::Light: return "light";
    case HapticType::Success: return "success";
    case HapticType::Failure: return "failure";
    case HapticType::Medium: return "medium";
  }
  // Reached only by a value outside the enum.
  return "light";
}

}  // namespace engine
