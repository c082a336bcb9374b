/*
 * Checks that the shipped input templates work together with the real screen interface: a drag on
 * open screen steers the joystick, and a button on a canvas above it takes the tap for itself.
 * Each test places the input hub, runs a frame before touching anything, then feeds pointer events
 * one frame apart and reads the hub, the stick or the stored sound setting.
 */
#include "input_camera/ui_input_fixture.h"
#include "match/input_manager.h"
#include "match/level_manager.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"
#include "presentation/sound_manager.h"

namespace game {
namespace {

class InputTemplateTest : public UiInputTest {};

TEST_F(InputTemplateTest, HubHoldsAJoystickThatADragAnywhereOnTheScreenSteers) {
  world().CreateObject("LevelManager").AddComponent<LevelManager>();
  engine::GameObject* placed = Place("InputManager");
  ASSERT_NE(placed, nullptr);
  InputManager& hub = InputManager::Instance();
  EXPECT_EQ(&hub.gameObject(), placed);
  ASSERT_TRUE(hub.dynamicJoystick);
  Frame();
  EXPECT_EQ(hub.dynamicJoystick->Horizontal(), 0.0f);
  EXPECT_EQ(hub.dynamicJoystick->Vertical(), 0.0f);

  // Away from the middle, in the lower left, since the stick must accept a press wherever it
  // lands.
  const double x = engine::Screen::width() * 0.3, y = engine::Screen::height() * 0.8;
  engine::Input::FeedPointer({engine::PointerPhase::Down, x, y});
  Frame();
  // Moves 400 pixels sideways at the same height, so the pull must be purely horizontal.
  engine::Input::FeedPointer({engine::PointerPhase::Move, x + 400, y});
  Frame();
  EXPECT_EQ(hub.state, InputManager::InputState::Holding);
  EXPECT_GT(hub.dynamicJoystick->Horizontal(), 0.5f);
  EXPECT_NEAR(hub.dynamicJoystick->Vertical(), 0.0f, 1e-3f);

  engine::Input::FeedPointer({engine::PointerPhase::Up, x + 400, y});
  Frame();
  EXPECT_EQ(hub.state, InputManager::InputState::Idle);
  EXPECT_EQ(hub.dynamicJoystick->Horizontal(), 0.0f);
}

TEST_F(InputTemplateTest, SwitchOnAHudAboveTheJoystickTakesItsTapAndLeavesTheStickAtRest) {
  world().CreateObject("LevelManager").AddComponent<LevelManager>();
  ASSERT_NE(Place("InputManager"), nullptr);
  engine::GameObject& hud = world().CreateObject("Canvas");
  // The higher order puts this canvas in front of the joystick's, so it is offered the press
  // first.
  hud.AddComponent<engine::Canvas>()->sortingOrder = 10;
  engine::GameObject* button = engine::Instantiate(engine::TemplateRef("SoundButton"), &hud.transform(),
                                                   engine::Vector3::zero(), engine::Quaternion::Identity());
  ASSERT_NE(button, nullptr);
  Frame();

  // Read after a frame has run, and used to press the button's centre wherever the layout put it.
  const engine::UiRect rect = button->GetComponent<engine::RectLayout>()->screenRect();
  ASSERT_GT(rect.width, 0);
  const double x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
  engine::Input::FeedPointer({engine::PointerPhase::Down, x, y});
  Frame();
  // Checked while the finger is down; after the release the stick would be at rest in any case.
  EXPECT_FALSE(InputManager::Instance().dynamicJoystick->isHeld());
  engine::Input::FeedPointer({engine::PointerPhase::Up, x, y});
  Frame();
  EXPECT_FALSE(SoundManager::IsSoundOn());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::StoredSettings::GetInt(SoundManager::kSoundKey, -1), 0);
}

}  // namespace
}  // namespace game
