/*
 * Checks that the sound button and the stored sound switch stay in step. A toggle changes the
 * stored value and the picture and, with a manager in the scene, what is heard. The tests build
 * the button alone or with a manager, run a frame, and then read the stored value, the sprite or
 * the sound trace. The two pictures are made once per test in SetUp, so comparing references is
 * enough to tell which one is shown.
 */
#include "presentation/sound_button_controller.h"

#include <memory>

#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/image.h"
#include "presentation/sound_fixture.h"

namespace game {
namespace {

using engine::StoredSettings;

class SoundButtonTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    onPicture_ = std::make_shared<engine::Sprite>(engine::Sprite{"sound_on", nullptr});
    offPicture_ = std::make_shared<engine::Sprite>(engine::Sprite{"sound_off", nullptr});
  }

  SoundButtonController& MakeButton() {
    engine::GameObject& object = world().CreateObject("SoundButton");
    // The image starts on the on picture, so finding the off picture later proves that the
    // controller changed it.
    object.AddComponent<engine::Image>()->sprite = onPicture_;
    auto* button = object.AddComponent<SoundButtonController>();
    button->soundOnImage = onPicture_;
    button->soundOffImage = offPicture_;
    return *button;
  }

  // The match scene's share of sound: a manager and the button.
  void BuildScene() {
    MakeManager();
    MakeButton();
  }

  // Looks the button up by name on each call, because a scene reload replaces the object and a
  // kept pointer would dangle.
  static engine::SpriteRef Shown() { return world().Find("SoundButton")->GetComponent<engine::Image>()->sprite; }
  static SoundManager& Manager() { return *SoundManager::Instance(); }

  engine::SpriteRef onPicture_;
  engine::SpriteRef offPicture_;
};

TEST_F(SoundButtonTest, WithNoStoredSwitchEverythingPlaysAndOneToggleSilencesBothSources) {
  BuildScene();
  Frame();
  EXPECT_EQ(Shown(), onPicture_);
  Manager().Run();
  Manager().Pop(1.0f);
  Manager().Collect();
  EXPECT_EQ(Traced("sound").size(), 3u);

  world().Find("SoundButton")->GetComponent<SoundButtonController>()->ToggleSound();
  EXPECT_EQ(StoredSettings::GetInt(SoundManager::kSoundKey, -1), 0);
  EXPECT_EQ(Shown(), offPicture_);
  EXPECT_FALSE(Manager().audioSource->isPlaying());
  EXPECT_FALSE(Manager().background->isPlaying());
}

TEST_F(SoundButtonTest, SecondToggleStoresOneAndShowsTheOnPicture) {
  BuildScene();
  Frame();
  auto* button = world().Find("SoundButton")->GetComponent<SoundButtonController>();
  button->ToggleSound();
  button->ToggleSound();
  EXPECT_EQ(StoredSettings::GetInt(SoundManager::kSoundKey, -1), 1);
  EXPECT_EQ(Shown(), onPicture_);
}

TEST_F(SoundButtonTest, ButtonShowsTheStoredStateBeforeItsFirstFrame) {
  StoredSettings::SetInt(SoundManager::kSoundKey, 0);
  BuildScene();
  Frame();
  EXPECT_EQ(Shown(), offPicture_);
}

TEST_F(SoundButtonTest, ButtonWithoutAManagerStillFlipsTheStoredSwitch) {
  MakeButton();
  Frame();
  world().Find("SoundButton")->GetComponent<SoundButtonController>()->ToggleSound();
  EXPECT_FALSE(SoundManager::IsSoundOn());
  EXPECT_EQ(Shown(), offPicture_);
}

TEST_F(SoundButtonTest, SwitchHoldsAcrossASceneReload) {
  // Registering the builder with the scene lets the reload make a new manager and button; the
  // stored switch is what links them to the old ones.
  SetScene(2, [this] { BuildScene(); });
  ASSERT_EQ(world().LoadSceneNow(2), std::nullopt);
  Frame();
  world().Find("SoundButton")->GetComponent<SoundButtonController>()->ToggleSound();

  world().ReloadActiveScene();
  Frame();
  Frame();
  EXPECT_EQ(Shown(), offPicture_);
  // Drops what was heard before, so the empty trace below speaks for these four calls alone. The
  // five frames give a sound that was merely delayed time to show up.
  ClearTrace();
  Manager().Run();
  Manager().Pop(1.0f);
  Manager().Beep();
  Manager().PlayWinMusic();
  Frames(5);
  EXPECT_TRUE(Traced("sound").empty());

  world().Find("SoundButton")->GetComponent<SoundButtonController>()->ToggleSound();
  world().ReloadActiveScene();
  Frame();
  Frame();
  EXPECT_EQ(Shown(), onPicture_);
  Manager().Beep();
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"beep"});
}

}  // namespace
}  // namespace game
