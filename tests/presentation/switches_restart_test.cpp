/*
 * Proves that the sound and vibration choices outlive a run by ending one and starting another on
 * the same settings file. Launch plays the start: it empties the world, opens a new backend on the
 * file, and builds the manager and both switches again. The tests toggle through the switches,
 * launch a second time, then check the restored state and what sound and haptic calls leave in the
 * trace.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "platform/haptics/haptics.h"
#include "platform/services/prefs/file_settings_backend.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/image.h"
#include "presentation/haptic_manager.h"
#include "presentation/sound_button_controller.h"
#include "presentation/sound_fixture.h"
#include "temp_folder.h"

namespace game {
namespace {

// Both switches with stored settings in a real file, so a test can end the run and start
// a new one on the same file.
class SwitchesRestartTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The path has to be set before Launch, which hands it to the backend.
    file_ = folder_ / "switches.json";
    Launch();
  }
  void TearDown() override {
    SoundTest::TearDown();
    // The flag belongs to no world object, so a test that ends with vibration off would pass that
    // on to later tests.
    engine::Haptics::SetEnabled(true);
  }

  // What a fresh start does: settings read back from the file, the vibration flag on.
  void Launch() {
    world().Reset();
    // Forced on so that vibration found off after a launch can only have been turned off by the
    // stored setting.
    engine::Haptics::SetEnabled(true);
    engine::StoredSettings::UseBackend(std::make_unique<engine::FileSettingsBackend>(file_));
    MakeManager();
    engine::GameObject& sound = world().CreateObject("SoundButton");
    sound.AddComponent<engine::Image>();
    sound.AddComponent<SoundButtonController>()->soundOffImage = off_;
    engine::GameObject& haptic = world().CreateObject("HapticButton");
    haptic.AddComponent<engine::Image>();
    haptic.AddComponent<HapticManager>()->hapticOffImage = off_;
    Frame();
  }

  template <class T>
  static T& On(const char* name) {
    return *world().Find(name)->GetComponent<T>();
  }
  static engine::SpriteRef Shown(const char* name) { return On<engine::Image>(name).sprite; }

  TempFolder folder_;
  std::filesystem::path file_;
  engine::SpriteRef off_ = std::make_shared<engine::Sprite>(engine::Sprite{"off", nullptr});
};

TEST_F(SwitchesRestartTest, BothSwitchesTurnedOffStayOffAfterARestart) {
  On<SoundButtonController>("SoundButton").ToggleSound();
  On<HapticManager>("HapticButton").ToggleHaptic();

  Launch();
  EXPECT_EQ(Shown("SoundButton"), off_);
  EXPECT_EQ(Shown("HapticButton"), off_);
  EXPECT_FALSE(On<HapticManager>("HapticButton").isHapticOn);
  // Drops what the launch itself traced, so the counts below cover these calls alone.
  ClearTrace();
  SoundManager::Instance()->Collect();
  SoundManager::Instance()->Run();
  engine::Haptics::Light();
  EXPECT_TRUE(Traced("sound").empty());
  // A muted tap is still traced, marked as dropped, whereas a muted sound leaves no entry.
  EXPECT_EQ(Traced("haptic", "dropped", true).size(), 1u);
}

TEST_F(SwitchesRestartTest, SwitchesTurnedBackOnStayOnAfterARestart) {
  On<SoundButtonController>("SoundButton").ToggleSound();
  On<HapticManager>("HapticButton").ToggleHaptic();
  // The second toggle of each switch undoes the first, so the file has seen both an off and an on.
  On<SoundButtonController>("SoundButton").ToggleSound();
  On<HapticManager>("HapticButton").ToggleHaptic();

  Launch();
  EXPECT_TRUE(SoundManager::IsSoundOn());
  EXPECT_TRUE(On<HapticManager>("HapticButton").isHapticOn);
  ClearTrace();
  SoundManager::Instance()->Collect();
  engine::Haptics::Light();
  EXPECT_EQ(Traced("sound").size(), 1u);
  EXPECT_EQ(Traced("haptic", "dropped", false).size(), 1u);
}

}  // namespace
}  // namespace game
