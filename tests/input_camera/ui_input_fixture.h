#pragma once
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "presentation/assets_fixture.h"

// The game's own assets with pointer input and the screen interface running, for shipped
// templates and scenes that players touch.
class UiInputTest : public GameAssetsTest {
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
