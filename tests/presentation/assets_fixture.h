#pragma once
#include <optional>
#include <string>

#include "match/game_fixture.h"
#include "platform/audio/audio_clips.h"
#include "platform/data/assets.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/sprite.h"

// The game's own assets folder: its project settings, pictures and synthesised clips, so
// shipped templates and scenes load exactly as they do in a run.
class GameAssetsTest : public GameTest {
 protected:
  static std::string AssetsDir() { return RACE_DEFAULT_ASSETS_DIR; }

  void SetUp() override {
    GameTest::SetUp();
    ASSERT_EQ(engine::ProjectSettings::Load(AssetsDir() + "/settings/project.json"), std::nullopt);
    engine::Assets::SetRoot(AssetsDir());
    engine::Pictures::ClearCache();
    engine::AudioClips::LoadFolder(AssetsDir() + "/sounds");
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::AudioClips::Clear();
    engine::Pictures::ClearCache();
    engine::Assets::SetRoot("assets");
  }

  // A template placed at the root, or null with the failure recorded.
  static engine::GameObject* Place(const std::string& name) {
    std::string error;
    if (!engine::Templates::Get(name, &error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    return engine::Instantiate(engine::TemplateRef(name));
  }
};
