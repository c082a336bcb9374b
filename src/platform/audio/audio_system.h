#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class World;

// Picks the device (headless: the silent headless device; otherwise OpenAL, or the
// silent device with one log line when none opens) and loads the clips of the recipes
// in soundsFolder; returns one message, naming the file, per recipe that does not build
// (a scene naming that sound would otherwise fail later with a vaguer line). OpenAL is
// opened by the first MakeNextAudioClip (or OpenAudioDevice), the clips are synthesised
// by the later ones or when a sound first needs one; sounds asked for before wait.
std::vector<std::string> InstallAudio(World& world, bool headless, const std::filesystem::path& soundsFolder);

// One step of the audio start-up: opens the device if it is not open yet, or else
// synthesises one clip not made yet; then starts the sounds that were waiting. False
// once there is nothing left to do, at once on a device that never reads samples (the
// headless one).
bool MakeNextAudioClip();

// Opens the device now if it is not open yet: a browser lets audio start only within
// the player's touch, so the touch that unlocks audio opens it if start-up has not.
void OpenAudioDevice();

}  // namespace engine
