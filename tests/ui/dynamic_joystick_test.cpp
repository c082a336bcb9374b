/*
 * Drives an on-screen stick with fed finger events and checks its axes and where its parts are
 * drawn. The fixture builds three nested rectangles: a touch area, a background that appears under
 * the finger and a handle inside it. Distances are given in radii of the background, so expected
 * axis values are simply drag divided by radius. Positions are in screen pixels with y growing
 * downwards, while the vertical axis is positive upwards.
 */
#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/ui/dynamic_joystick.h"
#include "ui/ui_fixture.h"

namespace {

using engine::DynamicJoystick;
using engine::Vector2;

constexpr float kTolerance = 1e-3f;
// The stick's area is the lower half of the reference screen; its background is 200
// units wide, so the radius is 100 pixels there.
constexpr float kAreaTop = 960;
// Turns pixels into axis values: a drag of 50 pixels reads 0.5.
constexpr float kRadius = 100;

class DynamicJoystickTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::RectLayout& area = Rect("JoystickArea", {0, 0}, {0, 0});
    // The size is zero, so the anchors alone stretch the area over the full width and the lower
    // half, whatever the screen size.
    area.anchorMax = {1, 0.5f};
    background_ = &Rect("Background", {0.5f, 0.5f}, {200, 200}, {}, &area.gameObject());
    // A child of the background, so it moves along with it and its anchored position is its offset
    // from the background's centre.
    handle_ = &Rect("Handle", {0.5f, 0.5f}, {80, 80}, {}, &background_->gameObject());
    stick_ = area.gameObject().AddComponent<DynamicJoystick>();
    // Both parts are set before the first frame. After that frame the background is already
    // hidden.
    stick_->background = background_;
    stick_->handle = handle_;
    Frame();
  }
  Vector2 BackgroundCentre() const {
    // Screen pixels, so the result compares directly with the finger positions fed to the input.
    const engine::UiRect r = background_->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  Vector2 HandleCentre() const {
    const engine::UiRect r = handle_->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  DynamicJoystick* stick_ = nullptr;
  engine::RectLayout* background_ = nullptr;
  engine::RectLayout* handle_ = nullptr;
};

TEST_F(DynamicJoystickTest, HiddenAndAtRestUntilTouched) {
  EXPECT_FALSE(background_->gameObject().activeSelf());
  EXPECT_FALSE(stick_->isHeld());
  EXPECT_EQ(stick_->Direction(), (Vector2{0, 0}));
}

TEST_F(DynamicJoystickTest, AppearsWhereTheFingerLands) {
  Down(300, 1500);
  EXPECT_TRUE(stick_->isHeld());
  EXPECT_TRUE(background_->gameObject().activeSelf());
  EXPECT_NEAR(BackgroundCentre().x, 300, kTolerance);
  EXPECT_NEAR(BackgroundCentre().y, 1500, kTolerance);
  // The landing point becomes the centre, so the axes stay at zero until the finger moves.
  EXPECT_EQ(stick_->Direction(), (Vector2{0, 0}));
}

TEST_F(DynamicJoystickTest, PressOutsideItsAreaDoesNothing) {
  Down(300, kAreaTop - 50);
  EXPECT_FALSE(stick_->isHeld());
  // The finger now enters the area, but only where a press began decides whether it holds the
  // stick.
  Move(300, 1500);
  EXPECT_FALSE(stick_->isHeld());
  EXPECT_FALSE(background_->gameObject().activeSelf());
}

TEST_F(DynamicJoystickTest, AxesFollowTheDragWithScreenUpPositive) {
  Down(500, 1500);
  Move(500 + kRadius / 2, 1500 - kRadius / 4);  // right and up on screen
  EXPECT_NEAR(stick_->Horizontal(), 0.5f, kTolerance);
  // Screen y falls from 1500 to 1475, and 25 of 100 pixels upwards reads as +0.25.
  EXPECT_NEAR(stick_->Vertical(), 0.25f, kTolerance);
  EXPECT_NEAR(HandleCentre().x, 500 + kRadius / 2, kTolerance);
  EXPECT_NEAR(HandleCentre().y, 1500 - kRadius / 4, kTolerance);
}

// A slow phone lowers its drawing resolution while the thumb steers: the same thumb then
// reads in fewer pixels, and the stick stays under it, pointing the same way.
TEST_F(DynamicJoystickTest, AHeldStickKeepsItsPlaceAndAxesWhenTheDrawingResolutionDrops) {
  Down(500, 1500);
  Move(500 + kRadius / 2, 1500 - kRadius / 4);
  const Vector2 axes = stick_->Direction();
  constexpr float kScale = 0.75f;
  engine::Screen::SetSize(static_cast<int>(kScreenWidth * kScale), static_cast<int>(kScreenHeight * kScale));
  // The finger moves from (550, 1475) to (412.5, 1106.25) without moving on the glass. The centre
  // scales to (375, 1125) and the radius to 75, so 37.5 pixels across still reads 0.5. A centre
  // kept in old pixels would swing the stick to the left.
  Move((500 + kRadius / 2) * kScale, (1500 - kRadius / 4) * kScale);
  EXPECT_NEAR(stick_->Horizontal(), axes.x, kTolerance);
  EXPECT_NEAR(stick_->Vertical(), axes.y, kTolerance);
  EXPECT_NEAR(BackgroundCentre().x, 500 * kScale, kTolerance);
  EXPECT_NEAR(BackgroundCentre().y, 1500 * kScale, kTolerance);
}

TEST_F(DynamicJoystickTest, HandleStaysWithinRangeAndStickIsDraggedAlong) {
  Down(500, 1500);
  Move(500, 1500 + 3 * kRadius);  // far down
  EXPECT_NEAR(stick_->Horizontal(), 0, kTolerance);
  // The drag is three radii long, but the axis is held to -1.
  EXPECT_NEAR(stick_->Vertical(), -1, kTolerance);
  // Past moveThreshold (1 radius) the background follows, one radius behind the finger.
  EXPECT_NEAR(BackgroundCentre().y, 1500 + 2 * kRadius, kTolerance);
  EXPECT_NEAR(HandleCentre().y, 1500 + 3 * kRadius, kTolerance);
}

TEST_F(DynamicJoystickTest, FixedBackgroundWithLargeThresholdClampsTheHandle) {
  // Counted in radii, so the drag of four below stays under it and the background doesn't follow.
  stick_->moveThreshold = 10;
  stick_->handleRange = 0.5f;
  Down(500, 1500);
  Move(500 + 4 * kRadius, 1500);
  EXPECT_NEAR(stick_->Horizontal(), 1, kTolerance);
  EXPECT_NEAR(BackgroundCentre().x, 500, kTolerance);
  // handleRange limits how far the handle is drawn, here to x 550, while the axis above still
  // reads a full 1.
  EXPECT_NEAR(HandleCentre().x, 500 + 0.5f * kRadius, kTolerance);
}

TEST_F(DynamicJoystickTest, SettingsApplyDeadZoneAndSnapping) {
  stick_->deadZone = 0.2f;
  stick_->snapX = true;
  stick_->snapY = true;
  Down(500, 1500);
  // Ten pixels is 0.1 of the radius, inside the dead zone of 0.2.
  Move(510, 1500);
  EXPECT_EQ(stick_->Direction(), (Vector2{0, 0}));
  // 60 pixels right and 60 up is 0.6 on each axis, past the dead zone, and snapping makes each a
  // whole 1.
  Move(560, 1440);
  EXPECT_EQ(stick_->Direction(), (Vector2{1, 1}));
}

TEST_F(DynamicJoystickTest, ReleaseReadsZeroAndHides) {
  Down(500, 1500);
  Move(580, 1500);
  Up(580, 1500);
  EXPECT_FALSE(stick_->isHeld());
  EXPECT_EQ(stick_->Direction(), (Vector2{0, 0}));
  EXPECT_FALSE(background_->gameObject().activeSelf());
  // The handle returns to the middle, so the next press doesn't show the old drag.
  EXPECT_EQ(handle_->anchoredPosition, (Vector2{0, 0}));
}

TEST_F(DynamicJoystickTest, SecondFingerDoesNotMoveTheStick) {
  Down(500, 1500, 0);
  Move(550, 1500, 0);
  // The last argument tells the fingers apart. This one also lands inside the area, so only its
  // number keeps it from taking over, and the axis stays at 50 / 100.
  Down(200, 1200, 1);
  Move(100, 1000, 1);
  EXPECT_NEAR(stick_->Horizontal(), 0.5f, kTolerance);
  Up(100, 1000, 1);
  EXPECT_TRUE(stick_->isHeld()) << "lifting the other finger does not release the stick";
}

TEST_F(DynamicJoystickTest, SwitchingOffReleasesIt) {
  Down(500, 1500);
  Move(580, 1500);
  // No release is fed. Switching off has to let go by itself, or the axis would stay at 0.8 with
  // no finger to end it.
  stick_->SetEnabled(false);
  EXPECT_EQ(stick_->Direction(), (Vector2{0, 0}));
  EXPECT_FALSE(stick_->isHeld());
}

}  // namespace
