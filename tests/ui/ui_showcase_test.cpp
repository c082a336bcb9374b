/*
 * Loads the showcase scene from the asset folder and drives its controls with simulated pointer
 * and text input, at three screen sizes. The fixture rebuilds the scene for each test, and the
 * tests find controls by component type and readouts by object name. Positions come from a
 * control's current screen rectangle, so the same gestures work at each size. Results are checked
 * both on the component and, where the scene has one, on the caption that displays its value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/ui_fixture.h"

namespace {

const std::filesystem::path kAssets = RACE_DEFAULT_ASSETS_DIR;

// The showcase scene on its own: every control answers the same pointer path the
// front ends feed, at a phone's size and at a wide desktop window's.
class UiShowcaseScene : public UiTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Screen::SetSize(GetParam().first, GetParam().second);
    // Clips and screen size are in place before the scene loads, and one frame runs afterwards so
    // tests start from a scene that has already been updated.
    engine::AudioClips::LoadFolder(kAssets / "sounds");
    const auto error = engine::LoadSceneFile((kAssets / "scenes" / "ui_showcase.json").string());
    ASSERT_FALSE(error) << *error;
    Frame();
  }
  void TearDown() override {
    engine::AudioClips::Clear();
    UiTest::TearDown();
  }
  static std::string Shown(const char* objectName) {
    engine::GameObject* object = world().Find(objectName);
    return object && object->GetComponent<engine::Text>() ? object->GetComponent<engine::Text>()->text : "<none>";
  }
  template <class T>
  engine::Vector2 PointIn(T* control, float fx = 0.5f, float fy = 0.5f) {
    // fx and fy are fractions of the rectangle: with x 100 and width 200, fx 0.8 gives 260. The
    // template keyword is required because T is a dependent type.
    const engine::UiRect r = control->template GetComponent<engine::RectLayout>()->screenRect();
    return {r.x + fx * r.width, r.y + fy * r.height};
  }
};

TEST_P(UiShowcaseScene, ButtonPlaysItsSoundOncePerTap) {
  auto* button = world().FindObjectOfType<engine::Button>();
  auto* speaker = world().Find("Sfx")->GetComponent<engine::AudioSource>();
  ASSERT_NE(button, nullptr);
  const engine::Vector2 p = PointIn(button);
  Down(p.x, p.y);
  // The press alone must stay silent; the sound starts on release.
  EXPECT_FALSE(speaker->isPlaying());
  Up(p.x, p.y);
  EXPECT_TRUE(speaker->isPlaying());
}

TEST_P(UiShowcaseScene, SliderFollowsThePointer) {
  auto* slider = world().FindObjectOfType<engine::Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  const engine::Vector2 p = PointIn(slider, 0.8f);
  Down(p.x, p.y);
  Up(p.x, p.y);
  EXPECT_NEAR(slider->value(), 0.8f, 0.01f);
  EXPECT_EQ(Shown("SliderCaption"), "Slide me: 0.80");
}

TEST_P(UiShowcaseScene, NameFieldTakesTypingUpToItsLimit) {
  auto* field = world().FindObjectOfType<engine::InputField>();
  ASSERT_NE(field, nullptr);
  const engine::Vector2 p = PointIn(field);
  Tap(p.x, p.y);
  ASSERT_TRUE(field->isFocused());
  engine::Input::FeedText("Alexander the Great");
  Frame();
  // The 19 typed characters are cut to the first 12, counting the space.
  EXPECT_EQ(field->text(), "Alexander th");
  EXPECT_EQ(Shown("NameReadout"), "Hello, Alexander th");
}

TEST_P(UiShowcaseScene, JoystickAppearsUnderTheFingerInTheLowerHalf) {
  auto* stick = world().FindObjectOfType<engine::DynamicJoystick>();
  ASSERT_NE(stick, nullptr);
  const engine::Vector2 p = PointIn(stick, 0.3f, 0.8f);
  Down(p.x, p.y);
  // The 400 pixel drag is purely horizontal and long enough to reach full deflection, hence 1 and
  // 0.
  Move(p.x + 400, p.y);
  EXPECT_TRUE(stick->isHeld());
  EXPECT_NEAR(stick->Horizontal(), 1, 1e-3f);
  EXPECT_NEAR(stick->Vertical(), 0, 1e-3f);
  EXPECT_EQ(Shown("StickReadout"), "Stick: 1.00, 0.00");
  Up(p.x + 400, p.y);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(stick->Direction(), (engine::Vector2{0, 0}));
  EXPECT_EQ(Shown("StickReadout"), "Stick: 0.00, 0.00");
}

INSTANTIATE_TEST_SUITE_P(Screens, UiShowcaseScene,
                         testing::Values(std::pair{1080, 1920}, std::pair{720, 1600}, std::pair{1600, 900}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                           // Gives each case a distinct suffix such as 1080x1920; googletest
                           // accepts only letters, digits and underscores here.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
