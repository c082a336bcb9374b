#pragma once

namespace engine {

// Returns every engine service to the state a fresh start finds it in: an empty world with
// its clocks at zero, no pointer held, stored settings in an empty in-memory store,
// haptics on and played on the platform's motor, no debug actions, the silent audio device
// with no clips loaded, no trace being captured, the app visible with no "Tap to play"
// awaited, no safe-area insets, and the device model the platform reports. Tests call it
// between cases, so one case never sees what another left behind.
void ResetEngine();

}  // namespace engine
