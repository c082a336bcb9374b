#include "input_camera/cursor_controller.h"

#include <cmath>

#include "input_camera/tap_indicator.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_system.h"
#include "presentation/assets_fixture.h"

namespace game {
namespace {

constexpr float kTolerance = 1e-3f;
constexpr double kFrame = 1.0 / 60;

int FramesFor(double seconds) { return static_cast<int>(std::ceil(seconds / kFrame)); }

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
    ASSERT_NE(placed, nullptr);
    cursor_ = placed->GetComponent<CursorController>();
    ASSERT_NE(cursor_, nullptr);
  }
  void TearDown() override {
    GameAssetsTest::TearDown();
    engine::Input::Reset();
  }

  static void Press(double x = 300, double y = 900) { Feed(engine::PointerPhase::Down, x, y); }
  static void Release(double x = 300, double y = 900) { Feed(engine::PointerPhase::Up, x, y); }
  static void Feed(engine::PointerPhase phase, double x, double y) {
    engine::Input::FeedPointer(engine::PointerStep{phase, x, y});
  }
  static void Wait(double seconds) { Frames(FramesFor(seconds), kFrame); }

  float HandScale() const { return cursor_->hand->transform().localScale().x; }
  int MarkCount() const {
    return static_cast<int>(cursor_->tapIndicatorLocation->gameObject().GetComponentsInChildren<TapIndicator>().size());
  }

  engine::Camera* camera_ = nullptr;
  CursorController* cursor_ = nullptr;
};

TEST_F(CursorTest, HandIsHiddenUntilTheFirstFrameThenShown) {
  EXPECT_EQ(HandScale(), 0.0f);
  Frame(kFrame);
  EXPECT_EQ(cursor_->camera.Get(), camera_);
  Wait(CursorController::kScaleSeconds + kFrame);
  EXPECT_NEAR(HandScale(), 1.0f, kTolerance);
}

TEST_F(CursorTest, HandFollowsThePointerSixUnitsInFrontOfTheCamera) {
  Frame(kFrame);
  Feed(engine::PointerPhase::Down, 200, 500);
  Feed(engine::PointerPhase::Move, 700, 1400);
  Frame(kFrame);
  const engine::Vector3 placed = cursor_->transform().position();
  const engine::Vector3 seen = camera_->WorldToScreenPoint(placed);
  EXPECT_NEAR(seen.x, 700, 0.5f);
  EXPECT_NEAR(seen.y, engine::Screen::height() - 1400, 0.5f);
  EXPECT_NEAR(seen.z, CursorController::kPointerDepth, kTolerance);
}

TEST_F(CursorTest, HandHidesOneSecondAfterRelease) {
  Frame(kFrame);
  Press();
  Frame(kFrame);
  Release();
  Frame(kFrame);
  Wait(CursorController::kHideDelaySeconds - 0.1);
  EXPECT_NEAR(HandScale(), 1.0f, kTolerance);
  Wait(0.1 + CursorController::kScaleSeconds + 2 * kFrame);
  EXPECT_NEAR(HandScale(), 0.0f, kTolerance);
}

TEST_F(CursorTest, PressWithinTheSecondCancelsThePendingHide) {
  Frame(kFrame);
  Press();
  Frame(kFrame);
  Release();
  Frame(kFrame);
  Wait(0.6);
  Press();
  Frame(kFrame);
  EXPECT_FALSE(cursor_->IsInvoking(CursorController::kHideCursorCall));
  Wait(2.0);
  EXPECT_NEAR(HandScale(), 1.0f, kTolerance);
}

TEST_F(CursorTest, PressAfterTheHandHidBringsItBack) {
  Frame(kFrame);
  Press();
  Frame(kFrame);
  Release();
  Wait(CursorController::kHideDelaySeconds + CursorController::kScaleSeconds + 0.1);
  ASSERT_NEAR(HandScale(), 0.0f, kTolerance);
  Press();
  Wait(CursorController::kScaleSeconds + 2 * kFrame);
  EXPECT_NEAR(HandScale(), 1.0f, kTolerance);
}

TEST_F(CursorTest, EachPressLeavesAMarkThatGoesAwayAndRestartsTheTap) {
  Frame(kFrame);
  Press();
  Frame(kFrame);
  EXPECT_EQ(MarkCount(), 1);
  ASSERT_TRUE(cursor_->handAnimation);
  EXPECT_TRUE(cursor_->handAnimation->isPlaying());
  Release();
  Frame(kFrame);
  Press();
  Frame(kFrame);
  EXPECT_EQ(MarkCount(), 2);
  EXPECT_TRUE(cursor_->handAnimation->isPlaying());

  Wait(TapIndicator::kLifetimeSeconds + 2 * kFrame);
  EXPECT_EQ(MarkCount(), 0);
}

TEST_F(CursorTest, MarkAppearsWhereTheLocationIsAndUnderIt) {
  Frame(kFrame);
  Press(500, 500);
  Frame(kFrame);
  const auto marks = cursor_->tapIndicatorLocation->gameObject().GetComponentsInChildren<TapIndicator>();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]->transform().parent(), cursor_->tapIndicatorLocation.Get());
  const engine::Vector3 offset = marks[0]->transform().position() - cursor_->tapIndicatorLocation->position();
  EXPECT_NEAR(offset.magnitude(), 0.0f, kTolerance);
}

TEST_F(CursorTest, MissingPartsAreSkipped) {
  cursor_->hand.Reset();
  cursor_->handAnimation.Reset();
  cursor_->tapIndicatorLocation.Reset();
  Frame(kFrame);
  Press();
  Frame(kFrame);
  Release();
  Wait(1.5);
  EXPECT_EQ(world().FindObjectOfType<TapIndicator>(), nullptr);
}

TEST_F(CursorTest, DestroySelfEndsTheMarkEarly) {
  Frame(kFrame);
  Press();
  Frame(kFrame);
  auto* mark = world().FindObjectOfType<TapIndicator>();
  ASSERT_NE(mark, nullptr);
  mark->DestroySelf();
  Frame(kFrame);
  EXPECT_EQ(world().FindObjectOfType<TapIndicator>(), nullptr);
}

}  // namespace
}  // namespace game
