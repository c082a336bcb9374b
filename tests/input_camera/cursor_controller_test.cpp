/*
 * Checks the hand cursor from the shipped assets: it follows the pointer in front of the camera,
 * shrinks away some time after a release, returns on a press, and leaves a short-lived mark at
 * each press. Tests feed pointer events in code, run frames so that input, tweens and delayed
 * calls advance, and read the hand's scale and the number of marks. An event takes effect in the
 * next frame, so a press and a release meant to be seen apart need a frame between them.
 */
#include "input_camera/cursor_controller.h"

#include <cmath>

#include "input_camera/tap_indicator.h"
#include "match/match_state.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_system.h"
#include "presentation/assets_fixture.h"

namespace game {
namespace {

constexpr float kCursorTolerance = 1e-3f;
constexpr double kCursorFrame = 1.0 / 60;

// Rounds up so that a wait is never shorter than asked. An inexact quotient may add a frame, so
// checks close to a deadline leave some room.
int CursorFramesFor(double seconds) { return static_cast<int>(std::ceil(seconds / kCursorFrame)); }

// The shipped hand cursor under a tilted camera, with pointer input fed in code.
class CursorTest : public GameAssetsTest {
 protected:
  void SetUp() override {
    GameAssetsTest::SetUp();
    engine::Input::Reset();
    engine::InstallInput(world());
    engine::InstallTweens(world());
    engine::GameObject& cameraObject = world().CreateObject("Main Camera");
    camera_ = cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0, 10, -8});
    cameraObject.transform().SetEulerAngles({35, 0, 0});
    engine::GameObject* placed = Place("HandCursor");
    // A failed assertion here ends SetUp, and the test body is then not run, so tests can use
    // cursor_ without checking it.
    ASSERT_NE(placed, nullptr);
    cursor_ = placed->GetComponent<CursorController>();
    ASSERT_NE(cursor_, nullptr);
  }
  // The world goes first, so input is cleared when nothing in it can read or feed it any more.
  void TearDown() override {
    GameAssetsTest::TearDown();
    engine::Input::Reset();
  }

  static void Press(double x = 300, double y = 900) { Feed(engine::PointerPhase::Down, x, y); }
  static void Release(double x = 300, double y = 900) { Feed(engine::PointerPhase::Up, x, y); }
  static void Feed(engine::PointerPhase phase, double x, double y) {
    engine::Input::FeedPointer(engine::PointerStep{phase, x, y});
  }
  static void Wait(double seconds) { Frames(CursorFramesFor(seconds), kCursorFrame); }

  // The hand is shown and hidden by scaling: 0 is hidden, 1 is full size, and values between
  // belong to a running tween. x stands for all three axes.
  float HandScale() const { return cursor_->hand->transform().localScale().x; }
  // Counts the marks below tapIndicatorLocation, where presses put them; a mark placed elsewhere
  // in the world would be missed.
  int MarkCount() const {
    return static_cast<int>(cursor_->tapIndicatorLocation->gameObject().GetComponentsInChildren<TapIndicator>().size());
  }

  engine::Camera* camera_ = nullptr;
  CursorController* cursor_ = nullptr;
};

TEST_F(CursorTest, HandIsHiddenUntilTheFirstFrameThenShown) {
  EXPECT_EQ(HandScale(), 0.0f);
  Frame(kCursorFrame);
  // No test assigns the camera; the cursor has found it by itself by the end of its first frame.
  EXPECT_EQ(cursor_->camera.Get(), camera_);
  Wait(CursorController::kScaleSeconds + kCursorFrame);
  EXPECT_NEAR(HandScale(), 1.0f, kCursorTolerance);
}

TEST_F(CursorTest, HandFollowsThePointerSixUnitsInFrontOfTheCamera) {
  Frame(kCursorFrame);
  Feed(engine::PointerPhase::Down, 200, 500);
  Feed(engine::PointerPhase::Move, 700, 1400);
  Frame(kCursorFrame);
  const engine::Vector3 placed = cursor_->transform().position();
  // Projects the hand back to the screen, which tests x, y and depth without repeating the
  // cursor's own placing. Screen points count y from the bottom and events from the top, hence
  // height minus 1400; z is the distance from the camera.
  const engine::Vector3 seen = camera_->WorldToScreenPoint(placed);
  EXPECT_NEAR(seen.x, 700, 0.5f);
  EXPECT_NEAR(seen.y, engine::Screen::height() - 1400, 0.5f);
  EXPECT_NEAR(seen.z, CursorController::kPointerDepth, kCursorTolerance);
}

TEST_F(CursorTest, HandHidesOneSecondAfterRelease) {
  Frame(kCursorFrame);
  Press();
  Frame(kCursorFrame);
  Release();
  Frame(kCursorFrame);
  // Stops 0.1 s before the hide is due, when the hand must still be at full size. The next wait
  // makes up that 0.1 s and adds the shrinking time plus two frames.
  Wait(CursorController::kHideDelaySeconds - 0.1);
  EXPECT_NEAR(HandScale(), 1.0f, kCursorTolerance);
  Wait(0.1 + CursorController::kScaleSeconds + 2 * kCursorFrame);
  EXPECT_NEAR(HandScale(), 0.0f, kCursorTolerance);
}

TEST_F(CursorTest, PressWithinTheSecondCancelsThePendingHide) {
  Frame(kCursorFrame);
  Press();
  Frame(kCursorFrame);
  Release();
  Frame(kCursorFrame);
  // 0.6 s into the one second delay, so the hide is still pending when the press arrives.
  Wait(0.6);
  Press();
  Frame(kCursorFrame);
  EXPECT_FALSE(cursor_->IsInvoking(CursorController::kHideCursorCall));
  // Goes well past the moment the cancelled hide was due, to show that it does not fire late.
  Wait(2.0);
  EXPECT_NEAR(HandScale(), 1.0f, kCursorTolerance);
}

TEST_F(CursorTest, PressAfterTheHandHidBringsItBack) {
  Frame(kCursorFrame);
  Press();
  Frame(kCursorFrame);
  Release();
  Wait(CursorController::kHideDelaySeconds + CursorController::kScaleSeconds + 0.1);
  // Without this the last check could pass on a hand that had never been hidden.
  ASSERT_NEAR(HandScale(), 0.0f, kCursorTolerance);
  Press();
  Wait(CursorController::kScaleSeconds + 2 * kCursorFrame);
  EXPECT_NEAR(HandScale(), 1.0f, kCursorTolerance);
}

// The end panels show the podium: a hand left standing mid-screen would cover it.
TEST_F(CursorTest, TheHandGoesWhenTheMatchIsDecidedUntilTheNextPress) {
  struct Case {
    const char* name;
    bool fingerDown;
    float scaleAfterDecision;
  };
  // Both cases run in one world. With no finger down the decision itself hides the hand; with a
  // finger down it stays at 1 until the release starts the usual delay.
  for (const Case& c : {Case{"no finger down", false, 0.0f}, Case{"a finger still down", true, 1.0f}}) {
    SCOPED_TRACE(c.name);
    MatchState& match = MatchState::Instance();
    Frame(kCursorFrame);
    Press();
    Frame(kCursorFrame);
    if (!c.fingerDown) {
      Release();
      Frame(kCursorFrame);
    }
    Wait(CursorController::kScaleSeconds);
    ASSERT_NEAR(HandScale(), 1.0f, kCursorTolerance);
    match.LoseGame();
    Wait(CursorController::kScaleSeconds + 2 * kCursorFrame);
    ASSERT_TRUE(match.isGameOver());
    EXPECT_NEAR(HandScale(), c.scaleAfterDecision, kCursorTolerance);
    if (c.fingerDown) {
      Release();
      Wait(CursorController::kHideDelaySeconds + CursorController::kScaleSeconds + 2 * kCursorFrame);
      EXPECT_NEAR(HandScale(), 0.0f, kCursorTolerance) << "it goes as usual after the release";
    }
    // A further second catches a hide that something undoes while the end panel is up.
    Wait(1.0);
    EXPECT_NEAR(HandScale(), 0.0f, kCursorTolerance) << "it stays hidden";
    Press();
    Wait(CursorController::kScaleSeconds + 2 * kCursorFrame);
    EXPECT_NEAR(HandScale(), 1.0f, kCursorTolerance) << "a press on the panel brings it back";
    Release();
    Frame(kCursorFrame);
    // Ends the decided match, so that the second case does not begin with the game already over. A
    // frame passes before Instance() is asked again.
    world().Destroy(match.gameObject());
    Frame(kCursorFrame);
  }
}

TEST_F(CursorTest, EachPressLeavesAMarkThatGoesAwayAndRestartsTheTap) {
  Frame(kCursorFrame);
  Press();
  Frame(kCursorFrame);
  EXPECT_EQ(MarkCount(), 1);
  ASSERT_TRUE(cursor_->handAnimation);
  EXPECT_TRUE(cursor_->handAnimation->isPlaying());
  Release();
  Frame(kCursorFrame);
  Press();
  Frame(kCursorFrame);
  // The first mark is still alive, so a new press adds a mark instead of moving the old one.
  EXPECT_EQ(MarkCount(), 2);
  EXPECT_TRUE(cursor_->handAnimation->isPlaying());

  // Counted from the second press, so by now the lifetime of both marks has run out.
  Wait(TapIndicator::kLifetimeSeconds + 2 * kCursorFrame);
  EXPECT_EQ(MarkCount(), 0);
}

TEST_F(CursorTest, MarkAppearsWhereTheLocationIsAndUnderIt) {
  Frame(kCursorFrame);
  Press(500, 500);
  Frame(kCursorFrame);
  const auto marks = cursor_->tapIndicatorLocation->gameObject().GetComponentsInChildren<TapIndicator>();
  ASSERT_EQ(marks.size(), 1u);
  // Parent and position are checked separately: a mark could sit under the location yet keep an
  // offset, or stand at the right spot under another parent.
  EXPECT_EQ(marks[0]->transform().parent(), cursor_->tapIndicatorLocation.Get());
  const engine::Vector3 offset = marks[0]->transform().position() - cursor_->tapIndicatorLocation->position();
  EXPECT_NEAR(offset.magnitude(), 0.0f, kCursorTolerance);
}

TEST_F(CursorTest, MissingPartsAreSkipped) {
  // Clears the references after placing, as in a template where they were never filled in. The
  // press and the hide must still run through, merely leaving no mark.
  cursor_->hand.Reset();
  cursor_->handAnimation.Reset();
  cursor_->tapIndicatorLocation.Reset();
  Frame(kCursorFrame);
  Press();
  Frame(kCursorFrame);
  Release();
  Wait(1.5);
  EXPECT_EQ(world().FindObjectOfType<TapIndicator>(), nullptr);
}

TEST_F(CursorTest, DestroySelfEndsTheMarkEarly) {
  Frame(kCursorFrame);
  Press();
  Frame(kCursorFrame);
  auto* mark = world().FindObjectOfType<TapIndicator>();
  ASSERT_NE(mark, nullptr);
  mark->DestroySelf();
  // Far less than a mark's lifetime has passed, so it is DestroySelf() that removed it.
  Frame(kCursorFrame);
  EXPECT_EQ(world().FindObjectOfType<TapIndicator>(), nullptr);
}

}  // namespace
}  // namespace game
