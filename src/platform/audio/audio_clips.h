#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

// Every clip of the game by name, from the recipes of a folder (one "<name>.json" per
// clip). A recipe that does not build is reported and left out; the rest still load.
// Loading checks the recipes; each clip is synthesised when first needed, or ahead of
// that by MakeNextPending.
class AudioClips {
 public:
  // Replaces what was loaded. Returns one message per broken recipe.
  static std::vector<std::string> LoadFolder(const std::filesystem::path& folder);
  static std::shared_ptr<const AudioClip> Find(std::string_view name);
  // Synthesises one clip whose samples are not made yet; false once every clip is made.
  // Small steps, so the synthesis can be spread over the gaps between frames.
  static bool MakeNextPending();
  static void Add(std::shared_ptr<const AudioClip> clip);
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace engine
