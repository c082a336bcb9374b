/*
 * Tests of how the input hub turns pointer presses into Idle, Holding and Locked, and how the
 * match outcome locks it. Touches are fed first and take effect in the next frame, whereas a win,
 * a loss or an unlock changes the state within the call. The lock tests build the match hub and
 * the input hub together, since the lock depends on both. The rest covers which hub Instance
 * returns when the scene has none, has two, or is reloaded.
 */
#include "match/input_manager.h"

#include <string>
#include <vector>

#include "input_camera/input_fixture.h"
#include "match/level_manager.h"
#include "platform/scene/singleton.h"

namespace game {
namespace {

using InputState = InputManager::InputState;

// What reaches the pointer before one frame.
enum class Touch { None, Press, Release, Tap };

struct InputCase {
  const char* name;
  std::vector<Touch> frames;
  InputState expected;
};

class InputStateTest : public InputTest, public ::testing::WithParamInterface<InputCase> {
 protected:
  // Touches are delivered before their frame, so a Tap puts a press and a release into the same
  // frame. The hub must then end Idle and not be left Holding.
  static void Play(const std::vector<Touch>& frames) {
    for (Touch touch : frames) {
      if (touch == Touch::Press || touch == Touch::Tap) Press();
      if (touch == Touch::Release || touch == Touch::Tap) Release();
      Frame();
    }
  }
};

TEST_P(InputStateTest, FollowsThePrimaryPointer) {
  auto* input = world().CreateObject("InputManager").AddComponent<InputManager>();
  // Idle is expected before the first frame, so other code may read the state straight away.
  EXPECT_EQ(input->state, InputState::Idle);
  Play(GetParam().frames);
  EXPECT_EQ(input->state, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, InputStateTest,
    ::testing::Values(InputCase{"NothingStaysIdle", {Touch::None, Touch::None}, InputState::Idle},
                      InputCase{"PressHolds", {Touch::Press}, InputState::Holding},
                      InputCase{"HoldingAcrossFramesStaysHolding", {Touch::Press, Touch::None, Touch::None}, InputState::Holding},
                      InputCase{"ReleaseEndsIdle", {Touch::Press, Touch::None, Touch::Release}, InputState::Idle},
                      InputCase{"PressAndReleaseInOneFrameEndsIdle", {Touch::Tap}, InputState::Idle},
                      InputCase{"TapThenPressHolds", {Touch::Tap, Touch::Press}, InputState::Holding}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

class InputLockTest : public InputTest {
 protected:
  // The match hub first, as the match scene creates it, then the input hub.
  void BuildMatch() {
    // The batch creates both hubs as one step, the way a loaded scene does, instead of starting
    // the first before the second exists.
    engine::World::LifecycleBatch batch(world());
    level_ = world().CreateObject("LevelManager").AddComponent<LevelManager>();
    input_ = world().CreateObject("InputManager").AddComponent<InputManager>();
  }

  // Both pointers are set again whenever BuildMatch runs, so after a scene reload they name the
  // new hubs.
  LevelManager* level_ = nullptr;
  InputManager* input_ = nullptr;
};

class OutcomeLockTest : public InputLockTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OutcomeLockTest, WinOrLossLocksAndPressesNoLongerChangeTheState) {
  const bool won = GetParam();
  BuildMatch();
  Frame();
  // The pointer is held when the outcome arrives, so the lock is shown to override Holding and not
  // just Idle.
  Press();
  Frame();
  ASSERT_EQ(input_->state, InputState::Holding);

  if (won)
    level_->WinGame();
  else
    level_->LoseGame();
  EXPECT_EQ(input_->state, InputState::Locked);
  Release();
  Frame();
  Press();
  Frame();
  EXPECT_EQ(input_->state, InputState::Locked);

  // The pointer is still down from the press made while locked, yet unlocking gives Idle. The
  // steps below lift it and press afresh before expecting Holding.
  input_->UnlockInput();
  EXPECT_EQ(input_->state, InputState::Idle);
  Frame();
  Release();
  Frame();
  Press();
  Frame();
  EXPECT_EQ(input_->state, InputState::Holding);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OutcomeLockTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Won" : "Lost"; });

TEST_F(InputLockTest, DrawDoesNotLock) {
  BuildMatch();
  Frame();
  level_->DrawGame();
  Press();
  Frame();
  EXPECT_EQ(input_->state, InputState::Holding);
}

TEST_F(InputLockTest, InstanceIsTheSceneHub) {
  BuildMatch();
  Frame();
  EXPECT_EQ(&InputManager::Instance(), input_);
}

TEST_F(InputLockTest, InstanceIsANewObjectWhenTheSceneHasNoHub) {
  world().CreateObject("LevelManager").AddComponent<LevelManager>();
  InputManager& made = InputManager::Instance();
  EXPECT_EQ(made.gameObject().name(), "InputManager");
  // A hub made on demand has no joystick, so code using that field must cope with it being empty.
  EXPECT_FALSE(made.dynamicJoystick);
  EXPECT_EQ(&InputManager::Instance(), &made);
}

TEST_F(InputLockTest, SecondHubDestroysItsOwnObjectAndDoesNotTakeOver) {
  BuildMatch();
  Frame();
  world().CreateObject("Second").AddComponent<InputManager>();
  Frame();
  EXPECT_EQ(world().Find("Second"), nullptr);
  EXPECT_EQ(&InputManager::Instance(), input_);
}

TEST_F(InputLockTest, HubOfAReloadedSceneTakesOverAndStartsIdle) {
  // The builder captures the fixture, so the reload below refreshes level_ and input_ as well as
  // the scene.
  SetScene(2, [this] { BuildMatch(); });
  ASSERT_EQ(world().LoadSceneNow(2), std::nullopt);
  Frame();
  level_->WinGame();
  ASSERT_EQ(InputManager::Instance().state, InputState::Locked);

  world().ReloadActiveScene();
  Frame();
  EXPECT_EQ(&InputManager::Instance(), input_);
  EXPECT_EQ(input_->state, InputState::Idle);
  // The loss is raised on the new match hub, which proves that the new input hub listens to it and
  // not to the destroyed one.
  level_->LoseGame();
  EXPECT_EQ(input_->state, InputState::Locked);
}

}  // namespace
}  // namespace game
