/*
 * Keeps the loaded clips in one process-wide map keyed by clip name. LoadFolder empties it, then
 * takes each recipe from file to text to Json to clip; a failure at one step adds a message and
 * moves on to the next file. Lookup, listing and step-by-step synthesis read the same map, so they
 * see only what was added since it was last cleared.
 */
#include "platform/audio/audio_clips.h"

#include <algorithm>
#include <map>

#include "platform/base/json/json.h"

#include "platform/base/files/regular_file.h"
#include "platform/data/json_file.h"

namespace engine {
namespace {

// Built on first use. std::less<> lets Find look up a string_view without making a std::string.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& clips() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> all;
  return all;
}

}  // namespace

std::vector<std::string> AudioClips::LoadFolder(const std::filesystem::path& folder) {
  clips().clear();
  std::vector<std::string> errors;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) return {folder.string() + ": cannot list the sound recipes: " + ec.message()};
  // Directory order is unspecified; sorting gives the messages a stable order.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string source = file.string();
    const RegularFileRead read = ReadDataFile(file);
    if (read.error) {
      errors.push_back(source + ": " + *read.error);
      continue;
    }
    engine::Json recipe;
    if (const auto error = ParseJson(read.text, recipe)) {
      errors.push_back(source + ": " + error->Describe());
      continue;
    }
    auto made = ClipFromRecipe(file.stem().string(), recipe, source);
    if (auto* error = std::get_if<std::string>(&made)) errors.push_back(*error);
    else Add(std::get<std::shared_ptr<const AudioClip>>(made));
  }
  return errors;
}

std::shared_ptr<const AudioClip> AudioClips::Find(std::string_view name) {
  const auto it = clips().find(name);
  return it == clips().end() ? nullptr : it->second;
}

bool AudioClips::MakeNextPending() {
  const auto pending = std::find_if(clips().begin(), clips().end(),
                                    [](const auto& entry) { return !entry.second->samplesMade(); });
  if (pending == clips().end()) return false;
  pending->second->MakeSamples();
  return true;
}

void AudioClips::Add(std::shared_ptr<const AudioClip> clip) {
  // std::move is only a cast: the assignment empties clip after its name has picked the slot. A
  // clip of the same name is replaced, but whoever holds the old one keeps it.
  if (clip) clips()[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> names;
  for (const auto& [name, clip] : clips()) names.push_back(name);
  return names;
}

void AudioClips::Clear() { clips().clear(); }

}  // namespace engine
