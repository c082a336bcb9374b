/*
 * Resets the engine's shared services one after another through their static or global functions.
 * It keeps no state of its own, so a service added to the engine stays as it was until a call is
 * added here.
 */
#include "platform/engine_reset.h"

#include <memory>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/base/math/random.h"
#include "platform/base/trace.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/world.h"
#include "platform/services/app_events.h"
#include "platform/services/debug_actions.h"
#include "platform/services/prefs/memory_settings_backend.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/system_info.h"

namespace engine {

void ResetEngine() {
  // The world first: components still alive may touch the other services as they end.
  World::Current().Reset();
  Input::Reset();
  // A fresh store on each call, so values written to the previous backend don't carry over.
  StoredSettings::UseBackend(std::make_unique<MemorySettingsBackend>());
  // Null drops a motor set by a test; the on/off switch is separate, so it needs its own call.
  Haptics::SetMotorForTests(nullptr);
  Haptics::SetEnabled(true);
  DebugActions::ClearForTests();
  // Reseeding makes the shared random sequence start again from the same point.
  Random::Shared().Seed(Random::kDefaultSeed);
  AudioClips::Clear();
  SetAudioPaused(false);
  UseAudioDevice(std::make_unique<SilentAudioDevice>("silent"));
  ExecutionOrder::Clear();
  Trace::CaptureForTests(nullptr);
  Trace::SetClock({});
  AppEvents::Reset();
  Screen::SetSafeArea({});
  SystemInfo::SetModelQueryForTests(nullptr);
}

}  // namespace engine
