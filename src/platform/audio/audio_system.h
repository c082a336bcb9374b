#pragma once

#include <filesystem>

namespace engine {

class World;

// Picks the device (headless: the silent headless device; otherwise OpenAL, or the
// silent device with one log line when none opens) and synthesises the clips of the
// recipes in soundsFolder, logging an error for each recipe that does not build.
void InstallAudio(World& world, bool headless, const std::filesystem::path& soundsFolder);

}  // namespace engine
