#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/data/assets.h"
#include "platform/data/project_settings.h"
#include "scene/world_fixture.h"

// A fresh world reading the game's own assets folder and project settings, so shipped
// templates and scenes load as they do in a run.
class ShippedAssetsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_EQ(engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json"),
              std::nullopt);
    engine::Assets::SetRoot(RACE_DEFAULT_ASSETS_DIR);
  }
  void TearDown() override {
    WorldTest::TearDown();
    engine::Assets::SetRoot("assets");
  }
};
