// The game binary: picks this build's front end and settings store, then runs the game.
#include "app/game_run.h"
#include "platform/backends/headless/headless_front_end.h"

#if defined(RACE_HAS_DESKTOP)
#include "platform/backends/desktop/desktop_front_end.h"
#endif
#if defined(RACE_HAS_WEB)
#include "platform/backends/web/local_storage_settings_backend.h"
#include "platform/backends/web/web_front_end.h"
#endif

namespace {

// The options matter only in a desktop build, hence maybe_unused. There, --headless skips the
// window, and a null result from the desktop front end falls through to the headless one.
std::unique_ptr<engine::FrontEnd> OpenFrontEnd([[maybe_unused]] const app::Options& options) {
#if defined(RACE_HAS_WEB)
  return engine::CreateWebFrontEnd();
#else
#if defined(RACE_HAS_DESKTOP)
  if (!options.headless) {
    if (auto window = engine::CreateDesktopFrontEnd()) return window;
  }
#endif
  return engine::CreateHeadlessFrontEnd();
#endif
}

std::unique_ptr<engine::StoredSettingsBackend> DefaultSettings() {
#if defined(RACE_HAS_WEB)
  return engine::CreateLocalStorageSettingsBackend();
#else
  const std::filesystem::path file = app::DefaultSettingsFile();
  // With no usable folder variable there is no path to write to; the null makes UseSettings warn
  // and keep settings in memory.
  if (file.empty()) return nullptr;
  return app::SettingsFile(file);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // Passes the two functions uncalled; Main decides when to call them, after the flags are parsed.
  return app::Main(argc, argv, app::Platform{OpenFrontEnd, DefaultSettings});
}
