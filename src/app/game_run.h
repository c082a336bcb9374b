#pragma once

#include <functional>
#include <memory>

#include "app/options.h"
#include "platform/backends/front_end.h"
#include "platform/services/prefs/stored_settings_backend.h"

namespace app {

// What differs between the builds of the game binary; main() fills it in.
struct Platform {
  // The front end for these options; falls back to headless where no window opens.
  std::function<std::unique_ptr<engine::FrontEnd>(const Options&)> openFrontEnd;
  // Where stored settings live when --prefs is not given.
  std::function<std::unique_ptr<engine::StoredSettingsBackend>()> defaultSettings;
};

// The whole program: flags, set-up, scene 0, the frame loop, the report. Returns the
// exit code: 0 done, 1 the game could not run (a broken file, a failed screenshot),
// 2 bad flags.
int Main(int argc, char** argv, const Platform& platform);

// The per-user settings file: $XDG_DATA_HOME/portrait-race/settings.json, else
// ~/.local/share/portrait-race/settings.json; empty when neither variable is set.
std::filesystem::path DefaultSettingsFile();

// Stored settings kept in a file, rescuing the player's level from a damaged one.
std::unique_ptr<engine::StoredSettingsBackend> SettingsFile(const std::filesystem::path& file);

}  // namespace app
