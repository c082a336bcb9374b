#include "app/game_run.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "app/distinct_files.h"
#include "app/scenes.h"
#include "app/subsystems.h"
#include "characters/match_lineup.h"
#include "match/game_manager.h"
#include "match/level_manager.h"
#include "match/settings.h"
#include "match/stored_level.h"
#include "pilot/auto_pilot.h"
#include "pilot/screen_pilot.h"
#include "platform/base/debug_log.h"
#include "platform/base/math/random.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/data/assets.h"
#include "platform/scene/world.h"
#include "platform/services/debug_actions.h"
#include "platform/services/prefs/file_settings_backend.h"
#include "platform/services/prefs/memory_settings_backend.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/services/script/input_script.h"

namespace app {

namespace {

using engine::World;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// A headless run without --frames or --seconds still ends.
constexpr double kDefaultHeadlessSeconds = 10.0;
// Frame times are summed in floats inside the world; allow for their rounding.
constexpr double kTimeLimitSlack = 1e-6;
constexpr const char* kSettingsFolder = "portrait-race";
constexpr const char* kSettingsFile = "settings.json";

constexpr int kBootScene = 0;
// The tuning asset the boot scene's Settings holder publishes.
constexpr const char* kTuningAsset = "GameSettings";

// A run started in a later scene (--scene match) skips the boot scene, whose Settings
// holder publishes the tuning asset every part of the game reads.
void PublishTuningAsset() {
  // Fills the shared pointer only while it is null, so tuning that is already published stays in
  // place.
  if (!game::Settings::s) game::Settings::s = engine::Assets::Get<game::GameSettings>(kTuningAsset);
}

int UsageError(const std::string& line) {
  std::cerr << "race: " << line << "\n\n" << Usage();
  return kExitUsage;
}

// Joins two 32-bit draws into one 64-bit seed: draws of 1 and 2 give 4294967298. The cast comes
// before the shift because shifting a 32-bit value by 32 is undefined.
std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// One run of the game from the first scene to the report.
class GameRun {
 public:
  // Takes ownership of the front end and keeps its own copy of the options, so neither depends on
  // the caller's variables later.
  GameRun(Options options, std::unique_ptr<engine::FrontEnd> frontEnd)
      : options_(std::move(options)), frontEnd_(std::move(frontEnd)) {}

  // Everything before the first frame; an exit code when the run cannot start.
  std::optional<int> Start(std::uint64_t seed) {
    World& world = World::Current();
    // Orders are given where types register; one given by name must name a registered type.
    if (const auto unknown = engine::ExecutionOrder::UnknownNames(); !unknown.empty()) {
      std::string names;
      for (const auto& name : unknown) names += (names.empty() ? "" : ", ") + name;
      engine::Debug::LogError("execution order given to unregistered component types: " + names);
      return kExitFailed;
    }
    const std::filesystem::path assets = options_.assets.value_or(RACE_DEFAULT_ASSETS_DIR);
    if (auto error = InstallScenes(assets)) {
      engine::Debug::LogError(*error);
      return kExitFailed;
    }
    int startScene = kBootScene;
    if (options_.scene) {
      const auto found = FindScene(*options_.scene);
      if (const auto* error = std::get_if<std::string>(&found)) {
        return UsageError("--scene: " + *error);
      }
      startScene = std::get<int>(found);
    }
    if (options_.script) {
      auto loaded = engine::LoadInputScript(*options_.script);
      if (const auto* error = std::get_if<std::string>(&loaded)) {
        engine::Debug::LogError(*error);
        return kExitFailed;
      }
      script_.emplace(std::move(std::get<engine::InputScript>(loaded)));
    }
    if (options_.screenshot && !frontEnd_->hasGraphics()) {
      engine::Debug::LogError(options_.screenshot->string() +
                              ": cannot take a screenshot: this run has no window");
      return kExitFailed;
    }

    if (auto error = InstallSubsystems(world, *frontEnd_, assets)) {
      engine::Debug::LogError(*error);
      return kExitFailed;
    }
    frontEnd_->SetPointerFunction(DeliverPointer);
    world.AddPhaseHook(engine::FramePhase::Input, [this] { PlayScript(); });
    if (options_.autoplay) {
      screenPilot_.emplace(DeliverPointer);
      world.AddPhaseHook(engine::FramePhase::Input, [this] { screenPilot_->Step(); });
      // The options parser admits only routes the match pilot knows.
      matchPilot_.emplace(*game::AutoPilot::ParseRoute(options_.autoplayRoute), DeliverPointer);
      world.AddPhaseHook(engine::FramePhase::Input, [this] { matchPilot_->Step(); });
    }
    world.sceneLoaded().SubscribeUnowned([this] { ReportSceneLoad(); });

    std::cout << "race: " << frontEnd_->name() << " run, seed " << seed << "\n";
    if (startScene != kBootScene) PublishTuningAsset();
    if (auto error = world.LoadSceneNow(startScene)) {
      engine::Debug::LogError(*error);
      return kExitFailed;
    }
    if (sceneError_) {
      engine::Debug::LogError(*sceneError_);
      return kExitFailed;
    }
    return std::nullopt;
  }

  bool Frame(double realDeltaSeconds) {
    if (finished_) return false;
    World& world = World::Current();
    world.Tick(realDeltaSeconds);
    if (const auto& error = world.fatalError()) {
      engine::Debug::LogError(*error);
      return Stop(kExitFailed);
    }
    if (sceneError_) {
      engine::Debug::LogError(*sceneError_);
      return Stop(kExitFailed);
    }
    const bool lastFrame = LimitReached();
    if (lastFrame && options_.screenshot) {
      if (auto error = frontEnd_->SaveScreenshot(*options_.screenshot)) {
        engine::Debug::LogError(*error);
        return Stop(kExitFailed);
      }
      std::cout << "race: screenshot of frame " << engine::Time::frameCount() << " saved to "
                << options_.screenshot->string() << "\n";
    }
    return lastFrame ? Stop(kExitOk) : true;
  }

  // Ends the run (idempotent: the window may close after the run stopped itself).
  int Finish() {
    if (!finished_) {
      finished_ = true;
      std::cout << "race: stopped at frame " << engine::Time::frameCount() << ", game time "
                << engine::Time::time() << " s, real time " << engine::Time::unscaledTime()
                << " s\n";
      engine::StoredSettings::Save();
      // A tool reading a trace cut short by a full disk would judge the wrong run.
      if (!engine::Trace::Close() && exitCode_ == kExitOk) exitCode_ = kExitFailed;
      // An error logged on the way (a missing text asset, a broken object) is a run that
      // did not do all it should have, however it ended.
      if (engine::Debug::ErrorCount() > errorsBefore_ && exitCode_ == kExitOk) exitCode_ = kExitFailed;
      std::cout.flush();
    }
    return exitCode_;
  }

  engine::FrontEnd& frontEnd() { return *frontEnd_; }

 private:
  bool Stop(int exitCode) {
    // The code must be stored before Finish runs, since Finish reads it and may change it. The
    // false result is what Frame passes on to end the loop.
    exitCode_ = exitCode;
    Finish();
    return false;
  }

  bool LimitReached() const {
    // A frame limit decides alone, so the default headless time never cuts a --frames run short.
    // Without either limit, a run with graphics goes on until its front end ends it.
    if (options_.frames) return engine::Time::frameCount() >= *options_.frames;
    std::optional<double> seconds = options_.seconds;
    if (!seconds && !frontEnd_->hasGraphics()) seconds = kDefaultHeadlessSeconds;
    // The slack avoids one extra frame: with a limit of 10, a summed time of 9.9999995 already
    // counts as reached.
    return seconds && engine::Time::unscaledTime() + kTimeLimitSlack >= *seconds;
  }

  void PlayScript() {
    if (!script_) return;
    // Steps are played by unscaledTime(), the clock the --seconds limit also uses. A step holds
    // either pointer input or a named action; an action that nothing handles gives a warning and
    // the run continues.
    script_->Advance(engine::Time::unscaledTime(), [](const engine::ScriptStep& step) {
      if (const auto* pointer = std::get_if<engine::PointerStep>(&step.input)) {
        DeliverPointer(*pointer);
        return;
      }
      const std::string& action = std::get<engine::ActionStep>(step.input).name;
      if (!engine::DebugActions::Run(action)) {
        engine::Debug::LogWarning("script: nothing in this scene handles the action '" + action + "'");
      }
    });
  }

  void ReportSceneLoad() {
    const int index = World::Current().activeSceneIndex();
    std::cout << "race: loaded scene " << index << " (" << SceneName(index) << ") at frame "
              << engine::Time::frameCount() << "\n";
    // Anything else in the match scene is checked by its own fields; a scene without the
    // match's hub at all would sit there for ever.
    if (index != game::GameManager::kGameScene) return;
    if (!World::Current().FindObjectOfType<game::LevelManager>(true)) {
      sceneError_ = SceneFile(index) + ": objects: expected an object with a LevelManager (the match), got none";
    } else if (!World::Current().FindObjectOfType<game::MatchLineup>(true)) {
      sceneError_ = SceneFile(index) + ": objects: expected a MatchLineup (the match's stage and teams), got none";
    }
  }

  Options options_;
  std::unique_ptr<engine::FrontEnd> frontEnd_;
  std::optional<engine::InputScriptPlayer> script_;
  std::optional<game::ScreenPilot> screenPilot_;
  std::optional<game::AutoPilot> matchPilot_;
  bool finished_ = false;
  int exitCode_ = kExitOk;
  std::optional<std::string> sceneError_;
  std::size_t errorsBefore_ = engine::Debug::ErrorCount();
};

// Picks the store in order: the --prefs file, the platform's default, then memory. The platform
// may return null, so the null check covers that case as well as a missing function; the game
// still runs, but its progress ends with the process.
void UseSettings(const Options& options, const Platform& platform) {
  std::unique_ptr<engine::StoredSettingsBackend> backend;
  if (options.prefs) {
    backend = SettingsFile(*options.prefs);
  } else if (platform.defaultSettings) {
    backend = platform.defaultSettings();
  }
  if (!backend) {
    engine::Debug::LogWarning("no place to keep settings (set HOME or use --prefs FILE): progress is not saved");
    backend = std::make_unique<engine::MemorySettingsBackend>();
  }
  engine::StoredSettings::UseBackend(std::move(backend));
}

}  // namespace

std::filesystem::path DefaultSettingsFile() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the
  // result lies under /home/u/.local/share.
  if (dataHome != nullptr && *dataHome != '\0') {
    return std::filesystem::path(dataHome) / kSettingsFolder / kSettingsFile;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / kSettingsFolder / kSettingsFile;
  }
  return {};
}

std::unique_ptr<engine::StoredSettingsBackend> SettingsFile(const std::filesystem::path& file) {
  return std::make_unique<engine::FileSettingsBackend>(file, std::vector<std::string>{game::kLevelKey});
}

int Main(int argc, char** argv, const Platform& platform) {
  const ParseResult parsed = ParseOptions(argc, argv);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    return UsageError(*error);
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::cout << Usage();
    return kExitOk;
  }
  if (options.web) {
    return UsageError("--web: serving the web build is ./play --web [--port N]");
  }
  if (options.screenshot && !options.frames) {
    return UsageError("--screenshot: needs --frames N (the frame to save)");
  }
  if (const auto shared = SharedFile(options)) return UsageError(*shared);

  const std::uint64_t seed = options.seed.value_or(FreshSeed());
  engine::Random::Shared().Seed(seed);
  if (options.trace) {
    // A tool asked for the record of the run: a run without it would look like success.
    if (!engine::Trace::Open(*options.trace)) return kExitFailed;
    engine::Trace::SetClock([] {
      return std::pair{engine::Time::time(), static_cast<long long>(engine::Time::frameCount())};
    });
  }
  UseSettings(options, platform);
  if (options.level) {
    engine::StoredSettings::SetInt(game::kLevelKey, *options.level);
  }

  auto run = std::make_shared<GameRun>(options, platform.openFrontEnd(options));
  if (const auto exitCode = run->Start(seed)) {
    engine::Trace::Close();
    return *exitCode;
  }
  // The web front end never returns from Run: the frame function keeps the run alive.
  run->frontEnd().Run([run](double realDeltaSeconds) { return run->Frame(realDeltaSeconds); });
  return run->Finish();
}

}  // namespace app
