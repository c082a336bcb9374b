/*
 * Places object templates through the fixture and checks that the references they carry are wired.
 * The first test looks at the sound manager's sources and clips before a frame runs, then at its
 * registration as the instance. The parameterised test follows a tap from the button component to
 * the stored switch and the sprite on show, so a template whose click is not connected to its
 * toggle fails here.
 */
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "presentation/assets_fixture.h"
#include "presentation/haptic_manager.h"
#include "presentation/sound_button_controller.h"
#include "presentation/sound_manager.h"

namespace game {
namespace {

using PresentationTemplatesTest = GameAssetsTest;

TEST_F(PresentationTemplatesTest, SoundManagerComesWithItsTwoSourcesAndEveryClip) {
  engine::GameObject* placed = Place("SoundManager");
  ASSERT_NE(placed, nullptr);
  auto* manager = placed->GetComponent<SoundManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->audioSource);
  ASSERT_TRUE(manager->background);
  // Two distinct sources let a pop and the running loop sound at the same time; with one source in
  // both fields, each would cut off the other.
  EXPECT_NE(manager->audioSource.Get(), manager->background.Get());
  EXPECT_EQ(&manager->audioSource->gameObject(), placed);
  const std::pair<const char*, const SoundManager::Clip*> clips[] = {
      {"backgroundMusic", &manager->backgroundMusic}, {"winMusic", &manager->winMusic},
      {"loseMusic", &manager->loseMusic},             {"pop", &manager->pop},
      {"beep", &manager->beep},                       {"go", &manager->go},
      {"kill", &manager->kill},                       {"collect", &manager->collect},
      {"run", &manager->run},                         {"roll", &manager->roll},
      {"generate", &manager->generate},               {"openGate", &manager->openGate}};
  // The name check catches a clip wired to the wrong field. A missing clip ends the test at the
  // ASSERT, because the lines after it dereference the clip.
  for (const auto& [name, clip] : clips) {
    ASSERT_TRUE(*clip) << name;
    EXPECT_EQ((*clip)->name(), name);
    EXPECT_GT((*clip)->length(), 0.0f) << name;
  }
  Frame();
  EXPECT_EQ(SoundManager::Instance(), manager);
}

struct SwitchButtonCase {
  const char* templateName;
  const char* onPicture;
  const char* offPicture;
  const char* storedKey;
};

class SwitchButtonTemplateTest : public GameAssetsTest, public ::testing::WithParamInterface<SwitchButtonCase> {};

TEST_P(SwitchButtonTemplateTest, SwitchButtonsCallTheirTogglesWhenTapped) {
  const SwitchButtonCase& c = GetParam();
  engine::GameObject* button = Place(c.templateName);
  ASSERT_NE(button, nullptr);
  Frame();
  auto* image = button->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->name, c.onPicture);

  // The default of -1 tells a switch that was not stored from one stored as 0, so the click itself
  // has to write the value.
  button->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(engine::StoredSettings::GetInt(c.storedKey, -1), 0);
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->name, c.offPicture);
  button->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(engine::StoredSettings::GetInt(c.storedKey, -1), 1);
  EXPECT_EQ(image->sprite->name, c.onPicture);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchButtonTemplateTest,
    ::testing::Values(SwitchButtonCase{"SoundButton", "sound_on", "sound_off", SoundManager::kSoundKey},
                      SwitchButtonCase{"HapticButton", "haptic_on", "haptic_off", HapticManager::kHapticKey}),
    [](const ::testing::TestParamInfo<SwitchButtonCase>& info) { return std::string(info.param.templateName); });

}  // namespace
}  // namespace game
