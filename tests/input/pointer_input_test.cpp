/*
 * Checks how raw pointer, text and key events become the per-frame state that game code reads.
 * Tests feed events between frames, and Frame() publishes them: edges, typed text and steps last
 * for that one frame, while the held state and the position carry over. Input is static and shared
 * by the tests, so the fixture resets it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "scene/world_fixture.h"

namespace {

using engine::Input;
using engine::PointerPhase;

constexpr int kScreenHeight = 1920;

class PointerInputTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Input::Reset();
    // The position tests depend on this size: the middle is 540, 960, and y is flipped against the
    // height of 1920.
    engine::Screen::SetSize(1080, kScreenHeight);
    engine::InstallInput(world());
  }
  void TearDown() override {
    Input::Reset();
    WorldTest::TearDown();
  }
  // Takes y counted down from the top edge. Tests that leave out the finger use finger 0
  // throughout, so they act on a single pointer.
  static void Feed(PointerPhase phase, double x, double y, int finger = 0) { Input::FeedPointer({phase, x, y}, finger); }
  static bool DownNow() { return Input::GetMouseButtonDown(0); }
  static bool UpNow() { return Input::GetMouseButtonUp(0); }
  static bool Held() { return Input::GetMouseButton(0); }
};

TEST_F(PointerInputTest, DownAndUpAreReportedForOneFrameOnly) {
  Feed(PointerPhase::Down, 100, 200);
  Frame();
  EXPECT_TRUE(DownNow());
  EXPECT_TRUE(Held());
  EXPECT_FALSE(UpNow());
  // No event is fed before this frame, so the press edge must clear by itself while the button
  // stays held.
  Frame();
  EXPECT_FALSE(DownNow());
  EXPECT_TRUE(Held());
  Feed(PointerPhase::Up, 100, 200);
  Frame();
  EXPECT_TRUE(UpNow());
  EXPECT_FALSE(Held());
  Frame();
  EXPECT_FALSE(UpNow());
}

TEST_F(PointerInputTest, TapWithinOneFrameReportsBoth) {
  Feed(PointerPhase::Down, 10, 20);
  Feed(PointerPhase::Up, 10, 20);
  // Both edges survive although the finger is already up, so a quick tap is not lost between two
  // frames; only the held state shows the final situation.
  Frame();
  EXPECT_TRUE(DownNow());
  EXPECT_TRUE(UpNow());
  EXPECT_FALSE(Held());
}

TEST_F(PointerInputTest, PositionHasItsOriginAtTheBottomLeft) {
  Feed(PointerPhase::Down, 100, 200);
  Feed(PointerPhase::Move, 300, 400);
  Frame();
  const engine::Vector3 p = Input::mousePosition();
  EXPECT_FLOAT_EQ(p.x, 300);
  // Fed y = 400 from the top reads back as 1920 - 400 = 1520 from the bottom.
  EXPECT_FLOAT_EQ(p.y, kScreenHeight - 400);
  EXPECT_FLOAT_EQ(p.z, 0);
}

TEST_F(PointerInputTest, BeforeAnyPointerEventThePositionIsTheMiddleOfTheScreen) {
  Frame();
  EXPECT_EQ(Input::mousePosition(), (engine::Vector3{540, kScreenHeight / 2, 0}));
  // A move to 0, 0 must not be mistaken for "no event yet": it gives the top left corner, which is
  // y = 1920 once flipped.
  Feed(PointerPhase::Move, 0, 0);
  Frame();
  EXPECT_EQ(Input::mousePosition(), (engine::Vector3{0, kScreenHeight, 0})) << "a real corner is a corner";
}

TEST_F(PointerInputTest, OnlyOtherButtonsReadFalse) {
  Feed(PointerPhase::Down, 1, 1);
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(PointerInputTest, SecondaryFingersAreIgnoredUntilThePrimaryLifts) {
  // Finger 7 goes down first and becomes the primary pointer, so nothing finger 8 does may move
  // the position or end the hold until 7 lifts.
  Feed(PointerPhase::Down, 100, 100, 7);
  Feed(PointerPhase::Down, 900, 900, 8);
  Feed(PointerPhase::Move, 800, 800, 8);
  Frame();
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 100);
  Feed(PointerPhase::Up, 800, 800, 8);
  Frame();
  EXPECT_FALSE(UpNow()) << "the other finger lifting is not the primary pointer's release";
  EXPECT_TRUE(Held());
  Feed(PointerPhase::Up, 120, 100, 7);
  Frame();
  EXPECT_TRUE(UpNow());
  // Finger 8 lifted earlier, so this is a new press, now taken because finger 7 has gone.
  Feed(PointerPhase::Down, 500, 500, 8);
  Frame();
  EXPECT_TRUE(DownNow()) << "once free, any finger becomes the primary pointer";
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 500);
}

TEST_F(PointerInputTest, ReleaseWithoutPressAndRepeatedPressAreIgnored) {
  Feed(PointerPhase::Up, 1, 1);
  Frame();
  EXPECT_FALSE(UpNow());
  Feed(PointerPhase::Down, 1, 1);
  Feed(PointerPhase::Down, 2, 2);
  Frame();
  // The second press arrives while the first is still held and adds no step; only the first one is
  // kept.
  EXPECT_EQ(Input::frameSteps().size(), 1u);
}

TEST_F(PointerInputTest, FrameStepsKeepArrivalOrderForTheScreenInterface) {
  Feed(PointerPhase::Down, 1, 1);
  Feed(PointerPhase::Move, 2, 2);
  Feed(PointerPhase::Up, 3, 3);
  Frame();
  const auto& steps = Input::frameSteps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].phase, PointerPhase::Down);
  EXPECT_EQ(steps[1].phase, PointerPhase::Move);
  EXPECT_EQ(steps[2].phase, PointerPhase::Up);
  Frame();
  EXPECT_TRUE(Input::frameSteps().empty());
}

TEST_F(PointerInputTest, TypedTextAndKeysLastOneFrame) {
  Input::FeedText("ab");
  Input::FeedText("c");
  Input::FeedKey(engine::KeyCode::Enter);
  Frame();
  EXPECT_EQ(Input::inputString(), "abc");
  EXPECT_TRUE(Input::GetKeyDown(engine::KeyCode::Enter));
  EXPECT_FALSE(Input::GetKeyDown(engine::KeyCode::Backspace));
  Frame();
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FALSE(Input::GetKeyDown(engine::KeyCode::Enter));
}

}  // namespace
