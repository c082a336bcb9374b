#include "input_camera/input_manager.h"
#include "match/level_manager.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/ui/ui_system.h"
#include "presentation/assets_fixture.h"

namespace game {
namespace {

class InputTemplateTest : public GameAssetsTest {
 protected:
  void SetUp() override {
    GameAssetsTest::SetUp();
    engine::Input::Reset();
    engine::InstallInput(world());
    engine::InstallUi(world());
  }
  void TearDown() override {
    GameAssetsTest::TearDown();
    engine::Input::Reset();
  }
};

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

  const double x = engine::Screen::width() * 0.3, y = engine::Screen::height() * 0.8;
  engine::Input::FeedPointer({engine::PointerPhase::Down, x, y});
  Frame();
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

}  // namespace
}  // namespace game
