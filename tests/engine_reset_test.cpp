/*
 * Disturbs the engine's shared services, calls ResetEngine once and checks that they are back at
 * their starting values. The two halves of the test belong together: what is changed above the
 * call is looked at again below it. Some callbacks are checked by using the service once more and
 * seeing that the local variable they would write to stays untouched.
 */
#include "platform/engine_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"
#include "platform/services/app_events.h"
#include "platform/services/debug_actions.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/system_info.h"

namespace engine {
namespace {

// Every service left as a finished case might leave it comes back as a fresh start has it.
TEST(ResetEngine, ReturnsEveryServiceToItsStartingState) {
  World& world = World::Current();
  world.CreateObject("left over");
  world.Tick(0.5);
  Time::SetTimeScale(0);
  Time::SetTargetFrameRate(30);
  // A press without a release, so button 0 would still read as held if the reset passed over
  // input.
  Input::FeedPointer({PointerPhase::Down, 10, 20});
  world.Tick(0.1);
  StoredSettings::SetInt("levelCount", 9);
  Haptics::SetEnabled(false);
  std::vector<HapticType> played;
  Haptics::SetMotorForTests([&](HapticType type) { played.push_back(type); });
  int actions = 0;
  DebugActions::OnUnowned("win", [&](std::string_view) { ++actions; });
  AudioClips::Add(std::make_shared<AudioClip>("pop", 8000, std::vector<float>(80, 0.0f)));
  std::vector<engine::Json> captured;
  AppEvents::SetVisible(false);
  AppEvents::SetPlayerGesturePrompt([] {});
  AppEvents::RequestPlayerGesture();
  Screen::SetSafeArea({10, 20, 30, 40});
  // Read before the override is installed, because the true answer depends on the machine running
  // the test.
  const std::string platformModel = SystemInfo::deviceModel();
  SystemInfo::SetModelQueryForTests([] { return std::string("iPhone12,8"); });
  Trace::CaptureForTests(&captured);

  ResetEngine();

  EXPECT_TRUE(world.RootObjects().empty());
  EXPECT_EQ(Time::time(), 0);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(Time::targetFrameRate(), -1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(StoredSettings::HasKey("levelCount"));
  EXPECT_TRUE(Haptics::enabled());
  // Haptics are switched on again by now, so a test motor still in place would record this.
  Haptics::Light();
  EXPECT_TRUE(played.empty()) << "the test motor is gone";
  EXPECT_FALSE(DebugActions::Run("win"));
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(AudioClips::Find("pop"), nullptr);
  EXPECT_EQ(CurrentAudioDevice().name(), "silent");
  Trace::Event("after", {});
  EXPECT_TRUE(captured.empty());
  EXPECT_TRUE(AppEvents::isVisible());
  EXPECT_FALSE(AppEvents::awaitingPlayerGesture());
  // A second request is needed: the waiting flag could be cleared while the prompt itself stayed
  // behind.
  AppEvents::RequestPlayerGesture();
  EXPECT_FALSE(AppEvents::awaitingPlayerGesture()) << "the prompt is gone";
  EXPECT_EQ(Screen::safeArea().top, 0);
  EXPECT_EQ(SystemInfo::deviceModel(), platformModel);
}

}  // namespace
}  // namespace engine
