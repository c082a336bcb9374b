#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace app {

// Reads the project settings of an assets folder (layers, tags, fixed step, the scene
// list) into the engine and installs the loader that builds scenes from its files.
// Returns the one-line error naming the file and place when the settings are broken.
std::optional<std::string> InstallScenes(const std::filesystem::path& assetsDir);

// A build index from "2" or a scene name; the error line lists what exists.
std::variant<int, std::string> FindScene(std::string_view indexOrName);

// The scene's name for messages ("scene 2" when it has none).
std::string SceneName(int buildIndex);

// The path of the scene's file in the installed assets folder, for messages.
std::string SceneFile(int buildIndex);

}  // namespace app
