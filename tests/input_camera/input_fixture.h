/*
 * Gives input tests a world where Press(), Release() and MoveTo() feed pointer events that the
 * next frame picks up. Input is static and outlives the world, so it is reset on both sides of a
 * test; a finger left down would make the next press a repeat, which is ignored.
 */
#pragma once
#include <vector>

#include "match/game_fixture.h"
#include "platform/input/input.h"
#include "platform/tween/tween_system.h"

// A world whose frames latch pointer input fed in code, with tweens running.
class InputTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Input::Reset();
    engine::InstallInput(world());
    engine::InstallTweens(world());
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::Input::Reset();
  }

  static void Press(double x = 100, double y = 200) { Feed(engine::PointerPhase::Down, x, y); }
  static void Release(double x = 100, double y = 200) { Feed(engine::PointerPhase::Up, x, y); }
  static void MoveTo(double x, double y) { Feed(engine::PointerPhase::Move, x, y); }

 private:
  static void Feed(engine::PointerPhase phase, double x, double y) {
    engine::Input::FeedPointer(engine::PointerStep{phase, x, y});
  }
};
