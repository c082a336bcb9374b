#pragma once

#include <filesystem>

namespace engine {

class World;

// Picks the device (headless: the silent headless device; otherwise OpenAL, or the
// silent device with one log line when none opens) and loads the clips of the recipes
// in soundsFolder, logging an error for each recipe that does not build. The clips are
// synthesised by MakeNextAudioClip, or when a sound first needs one.
void InstallAudio(World& world, bool headless, const std::filesystem::path& soundsFolder);

// Synthesises one clip not made yet and starts the sounds that were waiting for it;
// false once every clip is made.
bool MakeNextAudioClip();

}  // namespace engine
