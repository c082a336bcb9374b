#pragma once
// A portrait screen with one canvas, the screen interface installed, and pointer helpers
// that go through the same input path as the front ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"
#include "scene/world_fixture.h"

class UiTest : public WorldTest {
 protected:
  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 1920;

  void SetUp() override {
    WorldTest::SetUp();
    engine::Input::Reset();
    engine::Screen::SetSize(kScreenWidth, kScreenHeight);
    engine::InstallUi(world());
    canvasObject_ = &world().CreateObject("Canvas");
    canvas_ = canvasObject_->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Screen::SetSize(kScreenWidth, kScreenHeight);
    WorldTest::TearDown();
  }

  engine::Canvas& canvas() { return *canvas_; }

  // A rectangle under parent (the canvas when null), anchored at one point.
  engine::RectLayout& Rect(const std::string& name, engine::Vector2 anchor, engine::Vector2 size,
                           engine::Vector2 position = {}, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = world().CreateObject(name, &(parent ? parent : canvasObject_)->transform());
    auto* layout = object.AddComponent<engine::RectLayout>();
    layout->anchorMin = layout->anchorMax = anchor;
    layout->sizeDelta = size;
    layout->anchoredPosition = position;
    return *layout;
  }

  // Pointer changes in screen pixels from the top-left, each followed by one frame.
  static void Down(float x, float y, int finger = 0) { Feed(engine::PointerPhase::Down, x, y, finger); }
  static void Move(float x, float y, int finger = 0) { Feed(engine::PointerPhase::Move, x, y, finger); }
  static void Up(float x, float y, int finger = 0) { Feed(engine::PointerPhase::Up, x, y, finger); }
  static void Tap(float x, float y) {
    Down(x, y);
    Up(x, y);
  }

 private:
  engine::GameObject* canvasObject_ = nullptr;
  engine::Canvas* canvas_ = nullptr;

  static void Feed(engine::PointerPhase phase, float x, float y, int finger) {
    engine::Input::FeedPointer({phase, x, y}, finger);
    Frame();
  }
};
