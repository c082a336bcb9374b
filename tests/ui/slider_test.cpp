/*
 * Drives a slider by code and by pointer, and checks its value and the rectangles that display it.
 * The fixture builds a bar with a fill and a handle as children, hands both to the slider and runs
 * a frame. Tests then call SetValue or feed pointer positions, with X turning a fraction of the
 * bar into a screen x.
 */
#include <gtest/gtest.h>

#include "platform/ui/slider.h"
#include "ui/ui_fixture.h"

namespace {

// The slider spans x 140..940 at y 900..960 on the reference screen.
constexpr float kLeft = 140, kWidth = 800, kY = 930;

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The centre is 30 units below the screen's middle: 960 + 30 = 930, and 540 - 400 = 140 is the
    // left end.
    engine::RectLayout& bar = Rect("Slider", {0.5f, 0.5f}, {kWidth, 60}, {0, 30});
    engine::GameObject& object = bar.gameObject();
    fill_ = &Rect("Fill", {0, 0}, {0, 0}, {}, &object);
    fill_->anchorMax = {1, 1};
    handle_ = &Rect("Handle", {0.5f, 0.5f}, {60, 60}, {}, &object);
    slider_ = object.AddComponent<engine::Slider>();
    slider_->fillRect = fill_;
    slider_->handleRect = handle_;
    slider_->interactable = true;
    Frame();
  }
  float X(float fraction) const { return kLeft + fraction * kWidth; }

  engine::Slider* slider_ = nullptr;
  engine::RectLayout* fill_ = nullptr;
  engine::RectLayout* handle_ = nullptr;
};

TEST_F(SliderTest, ValueIsClampedToZeroOne) {
  const struct { float set, read; } cases[] = {{0.25f, 0.25f}, {-1, 0}, {2, 1}, {1, 1}, {0, 0}};
  for (const auto& c : cases) {
    slider_->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider_->value(), c.read) << "set " << c.set;
  }
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider_->SetValue(0.3f);
  // The rectangles are read after a frame has passed. At 0.3 the fill is 240 pixels wide and the
  // handle's centre is at 140 + 240 = 380.
  Frame();
  const engine::UiRect fill = fill_->screenRect();
  EXPECT_NEAR(fill.x, kLeft, 0.01f);
  EXPECT_NEAR(fill.width, 0.3f * kWidth, 0.01f);
  const engine::UiRect handle = handle_->screenRect();
  EXPECT_NEAR(handle.x + handle.width / 2, X(0.3f), 0.01f);
}

TEST_F(SliderTest, PressAndDragSetTheValue) {
  Down(X(0.25f), kY);
  EXPECT_NEAR(slider_->value(), 0.25f, 1e-4f);
  Move(X(0.75f), kY + 300);  // dragging off the bar vertically still slides
  EXPECT_NEAR(slider_->value(), 0.75f, 1e-4f);
  // This is x = 140 + 1.5 * 800 = 1340, beyond the bar and the screen, so the value must stop at
  // 1.
  Move(X(1.5f), kY);
  EXPECT_FLOAT_EQ(slider_->value(), 1);
  Move(X(-0.5f), kY);
  EXPECT_FLOAT_EQ(slider_->value(), 0);
  Up(X(-0.5f), kY);
  Move(X(0.5f), kY);
  EXPECT_FLOAT_EQ(slider_->value(), 0) << "moves after the release change nothing";
}

TEST_F(SliderTest, DisplayOnlySliderIgnoresThePointer) {
  slider_->SetValue(0.4f);
  slider_->interactable = false;
  Down(X(0.9f), kY);
  Up(X(0.9f), kY);
  EXPECT_FLOAT_EQ(slider_->value(), 0.4f);
}

}  // namespace
