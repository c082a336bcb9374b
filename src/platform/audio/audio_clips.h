#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

// Every clip of the game by name, synthesised from the recipes of a folder (one
// "<name>.json" per clip). A recipe that does not build is reported and left out; the
// rest still load.
class AudioClips {
 public:
  // Replaces what was loaded. Returns one message per broken recipe.
  static std::vector<std::string> LoadFolder(const std::filesystem::path& folder);
  static std::shared_ptr<const AudioClip> Find(std::string_view name);
  static void Add(std::shared_ptr<const AudioClip> clip);
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace engine
