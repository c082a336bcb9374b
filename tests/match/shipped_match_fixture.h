#pragma once
#include <string>

#include "app/scenes.h"
#include "match_fixture.h"
#include "platform/audio/audio_clips.h"
#include "platform/data/assets.h"
#include "platform/input/screen.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"

// The shipped scenes, loaded from the assets folder as the game loads them, with the sound
// clips the game synthesises at start-up (the match's sound manager names them).
class ShippedMatchTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    previousRoot_ = engine::Assets::Root();
    const auto error = app::InstallScenes(RACE_DEFAULT_ASSETS_DIR);
    ASSERT_EQ(error, std::nullopt) << *error;
    ASSERT_TRUE(engine::AudioClips::LoadFolder(std::string(RACE_DEFAULT_ASSETS_DIR) + "/sounds").empty());
  }
  void TearDown() override {
    engine::AudioClips::Clear();
    engine::Assets::SetRoot(previousRoot_);
    MatchTest::TearDown();
    engine::Physics::ResetLayerCollisions();
  }

  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 1920;

 private:
  std::string previousRoot_;
};

// The same scenes run as the game runs a match: a portrait screen, the screen interface,
// and physics after the project settings, so bodies collide by their layers.
class ShippedGameTest : public ShippedMatchTest {
 protected:
  void SetUp() override {
    ShippedMatchTest::SetUp();
    engine::Screen::SetSize(kScreenWidth, kScreenHeight);
    engine::InstallUi(world());
    engine::InstallPhysics(world());
  }
};
