/*
 * Loads an assets folder's project settings into the engine and translates between scene indices,
 * names and files. InstallScenes must succeed first: the lookups read the scene list it loaded,
 * and SceneFile also reads the root it set. A scene's index is its position in that list.
 */
#include "app/scenes.h"

#include <charconv>

#include "platform/base/time.h"
#include "platform/data/assets.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/world.h"

namespace app {

namespace {
constexpr const char* kProjectSettingsFile = "settings/project.json";

// "boot.json" and "boot" both name the scene "boot".
std::string NameOf(const std::string& sceneFile) { return std::filesystem::path(sceneFile).stem().string(); }
}  // namespace

std::optional<std::string> InstallScenes(const std::filesystem::path& assetsDir) {
  std::error_code error;
  // With an error code, a path that cannot be examined counts as missing instead of throwing.
  if (!std::filesystem::is_directory(assetsDir, error)) {
    return assetsDir.string() + ": no such assets folder";
  }
  engine::Assets::SetRoot(assetsDir.string());
  if (auto broken = engine::ProjectSettings::Load((assetsDir / kProjectSettingsFile).string())) {
    return broken;
  }
  const engine::ProjectSettings& project = engine::ProjectSettings::Get();
  if (project.scenes().empty()) {
    return (assetsDir / kProjectSettingsFile).string() + ": scenes: expected the scene files in build order, " +
           "the first one started, got none";
  }
  // Needs the loaded settings, as does the scene count given to the loader below.
  engine::Time::SetFixedDeltaTime(project.fixedTimestep());
  engine::World::Current().SetSceneLoader(engine::SceneLoaderFor(assetsDir.string()),
                                          static_cast<int>(project.scenes().size()));
  return std::nullopt;
}

std::variant<int, std::string> FindScene(std::string_view indexOrName) {
  const auto& scenes = engine::ProjectSettings::Get().scenes();
  int index = -1;
  const char* end = indexOrName.data() + indexOrName.size();
  // Text that is wholly a number counts only as an index: with three scenes, "7" fails without a
  // search by name. "2b" is searched as a name.
  if (const auto [stop, failed] = std::from_chars(indexOrName.data(), end, index);
      failed == std::errc() && stop == end) {
    if (index >= 0 && index < static_cast<int>(scenes.size())) return index;
  } else {
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      // If two files share a stem, the earlier one wins.
      if (NameOf(scenes[i]) == indexOrName) return static_cast<int>(i);
    }
  }
  std::string known;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    known += (i == 0 ? "" : ", ") + std::to_string(i) + " " + NameOf(scenes[i]);
  }
  return "no scene '" + std::string(indexOrName) + "' (the scenes are: " + (known.empty() ? "none" : known) + ")";
}

std::string SceneName(int buildIndex) {
  const auto& scenes = engine::ProjectSettings::Get().scenes();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return "scene " + std::to_string(buildIndex);
  return NameOf(scenes[buildIndex]);
}

std::string SceneFile(int buildIndex) {
  const auto& scenes = engine::ProjectSettings::Get().scenes();
  // Outside the list there is no file, so the message gets "scene 7" instead of a path.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return SceneName(buildIndex);
  return engine::Assets::Root() + "/scenes/" + scenes[buildIndex];
}

}  // namespace app
