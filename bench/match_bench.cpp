// A whole match, headless at the fixed step: what one frame costs, split by where the
// time goes, and how it grows with teams and followers.
//
//   cmake --preset release && cmake --build --preset release -j6 --target bench_match
//   build/release/bench_match              all configurations
//   build/release/bench_match 4 75         four teams leading 75 followers each
//   xvfb-run -a -s "-screen 0 540x960x24" build/release/bench_match --draw [4 75]
//                                          also draws each frame at 540x960 (Mesa)
//
// The match scene plays at level 3. Once the race is on, each of the first T teams is
// given F followers, a few seconds settle, then kMeasuredFrames frames are timed. The
// player's team stands (nobody steers it) and keeps its crowd; a bot spends its crowd as
// the game means it to: given 75 it heads for its bridge, some 40 followers push it open
// and the 30 or so still on the floor when it walks up are dropped. Topping the crowds
// up instead only piles up spent followers (3,700 humans after 20 s). Per
// frame (median and 90th percentile, in microseconds): the game's physics-step
// callbacks, the physics simulation, per-frame callbacks with routines and delayed calls,
// tweens, after-update callbacks (the animators and the camera), and the whole frame
// (input, the GUI pass and the end of frame included), without drawing. With --draw,
// drawing (scene, screen interface, waiting for the GPU) and its draw calls as well; the
// interface's draw list is then built inside the frame, as in the game's window.
// Heap allocations are counted for each frame too (the whole frame, drawing included):
// a settled match should make none.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "app/subsystems.h"
#include "characters/team.h"
#include "match/level_manager.h"
#include "platform/backends/headless/headless_front_end.h"
#include "platform/base/debug_log.h"
#include "platform/base/math/random.h"
#include "platform/services/prefs/memory_settings_backend.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/scene/world.h"
#include "platform/input/screen.h"
#include "platform/gl/gl_renderer.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"

#include "offscreen_gl.h"

namespace {

// Every heap allocation of the process goes through here, so a frame's count is exact.
std::size_t allocationCount = 0;

void* CountedAllocation(std::size_t size) {
  ++allocationCount;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

void* CountedAlignedAllocation(std::size_t size, std::align_val_t alignment) {
  ++allocationCount;
  const std::size_t align = static_cast<std::size_t>(alignment);
  if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) return memory;
  throw std::bad_alloc();
}

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) { return CountedAllocation(size); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return CountedAllocation(size); }
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
  return CountedAlignedAllocation(size, alignment);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t alignment) {
  return CountedAlignedAllocation(size, alignment);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kBootScene = 0;
constexpr int kMatchScene = 2;
constexpr int kLevel = 3;
// The start countdown takes 3.75 s; a little more and every team is racing.
constexpr int kFramesToTheRace = 260;
constexpr int kSettleFrames = 120;
constexpr int kMeasuredFrames = 1200;
constexpr std::uint64_t kSeed = 20261224;

enum Part {
  kGameStep,
  kPhysics,
  kPerFrame,
  kTweens,
  kAfterUpdate,
  kWhole,
  kAllocations,
  kDrawing,
  kDrawCalls,
  kPartCount
};
constexpr const char* kPartNames[kPartCount] = {"game physics-step", "physics", "per-frame + routines",
                                                "tweens", "after-update (animators)", "whole frame but drawing",
                                                "allocations", "drawing", "draw calls"};

// Set when drawing: the context and the renderer of the whole run.
struct Drawing {
  bench::Egl egl;
  engine::gl::GlRenderer renderer;
};
Drawing* drawing = nullptr;

struct Timer {
  Clock::time_point mark;
  double parts[kPartCount] = {};
  void Lap(Part part) {
    const Clock::time_point now = Clock::now();
    parts[part] += std::chrono::duration<double, std::micro>(now - mark).count();
    mark = now;
  }
};

Timer timer;

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// Hooks on both sides of each subsystem's own hook split the frame into its parts.
void InstallEverything(engine::World& world, engine::FrontEnd& frontEnd, const std::filesystem::path& assets) {
  world.AddPhaseHook(engine::FramePhase::PhysicsStep, [] { timer.Lap(kGameStep); });
  world.AddPhaseHook(engine::FramePhase::Tweens, [] { timer.Lap(kPerFrame); });
  world.AddPhaseHook(engine::FramePhase::Render, [] { timer.Lap(kAfterUpdate); });
  engine::InstallTweens(world);
  app::InstallSubsystems(world, frontEnd, assets);
  // The game's renderer builds the interface's draw list; this one draws it itself.
  if (drawing) engine::InstallUiDrawing(world);
  world.AddPhaseHook(engine::FramePhase::Input, [] { timer.mark = Clock::now(); });
  world.AddPhaseHook(engine::FramePhase::PhysicsStep, [] { timer.Lap(kPhysics); });
  world.AddPhaseHook(engine::FramePhase::Tweens, [] { timer.Lap(kTweens); });
}

struct Result {
  std::vector<double> parts[kPartCount];
  std::size_t allocations = 0;
  int followers = 0;
};

Result Measure(int teams, int followersEach) {
  engine::World& world = engine::World::Current();
  world.Reset();
  engine::StoredSettings::UseBackend(
      std::make_unique<engine::MemorySettingsBackend>(engine::SettingsMap{{"levelCount", kLevel}}));
  engine::Random::Shared().Seed(kSeed);
  // The boot scene publishes the tuning asset and the run's holders, as in the game; its
  // first frame sends the run on to the finding-players screen, which is skipped.
  auto error = world.LoadSceneNow(kBootScene);
  if (!error) {
    world.Tick(kFrameSeconds);
    error = world.LoadSceneNow(kMatchScene);
  }
  if (error) {
    std::fprintf(stderr, "bench_match: %s\n", error->c_str());
    std::exit(1);
  }
  for (int frame = 0; frame < kFramesToTheRace; ++frame) world.Tick(kFrameSeconds);
  if (world.activeSceneIndex() != kMatchScene || !game::LevelManager::Find()) {
    std::fprintf(stderr, "bench_match: the match scene is not running after %d frames\n", kFramesToTheRace);
    std::exit(1);
  }
  std::vector<game::Team*> all = world.FindObjectsOfType<game::Team>();
  std::sort(all.begin(), all.end(), [](const game::Team* a, const game::Team* b) { return a->id < b->id; });
  for (int t = 0; t < teams && t < static_cast<int>(all.size()); ++t)
    while (all[t]->noOfFollowers() < followersEach) all[t]->SpawnFollower();
  for (int frame = 0; frame < kSettleFrames; ++frame) world.Tick(kFrameSeconds);

  Result result;
  for (int frame = 0; frame < kMeasuredFrames; ++frame) {
    timer = Timer{};
    const std::size_t allocationsBefore = allocationCount;
    const Clock::time_point start = Clock::now();
    timer.mark = start;
    world.Tick(kFrameSeconds);
    const double whole = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    for (int part = 0; part < kWhole; ++part) result.parts[part].push_back(timer.parts[part]);
    result.parts[kWhole].push_back(whole);
    if (drawing) {
      const Clock::time_point drawStart = Clock::now();
      drawing->renderer.DrawScene(kWidth, kHeight);
      drawing->renderer.DrawUi(engine::CurrentUiDrawList(), kWidth, kHeight);
      drawing->renderer.EndFrame();
      engine::gl::glFinish();
      result.parts[kDrawing].push_back(std::chrono::duration<double, std::micro>(Clock::now() - drawStart).count());
      result.parts[kDrawCalls].push_back(drawing->renderer.stats().drawCalls);
    }
    const std::size_t allocations = allocationCount - allocationsBefore;
    result.parts[kAllocations].push_back(static_cast<double>(allocations));
    result.allocations += allocations;
  }
  for (game::Team* team : world.FindObjectsOfType<game::Team>()) result.followers += team->noOfFollowers();
  return result;
}

void Print(int teams, int followersEach, const Result& result) {
  std::printf("%d teams x %3d followers (%3d in the scene at the end):", teams, followersEach, result.followers);
  for (int part = 0; part < kPartCount; ++part)
    if (!result.parts[part].empty())
      std::printf("  %s %.0f/%.0f", kPartNames[part], Percentile(result.parts[part], 0.5),
                Percentile(result.parts[part], 0.9));
  std::printf("  allocations a frame on average %.2f", static_cast<double>(result.allocations) / kMeasuredFrames);
  std::printf("  peak RSS %ld MB\n", PeakResidentKb() / 1024);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool draw = argc > 1 && std::string(argv[1]) == "--draw";
  if (draw) {
    --argc;
    ++argv;
  }
  engine::Debug::SetSink([](engine::Debug::Level level, std::string_view line) {
    if (level == engine::Debug::Level::Error) std::fprintf(stderr, "bench_match: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  const std::filesystem::path assets = RACE_DEFAULT_ASSETS_DIR;
  if (auto error = app::InstallScenes(assets)) {
    std::fprintf(stderr, "bench_match: %s\n", error->c_str());
    return 1;
  }
  // Before the headless front end, which keeps the run away from any display.
  if (draw) {
    static Drawing context;
    context.egl = bench::OpenOffscreenContext(kWidth, kHeight);
    std::string error = context.egl.error;
    if (context.egl.context == EGL_NO_CONTEXT ||
        !context.renderer.Init(reinterpret_cast<engine::gl::ProcLoader>(context.egl.getProcAddress), error)) {
      std::fprintf(stderr, "bench_match: cannot draw: %s\n", error.c_str());
      return 1;
    }
    drawing = &context;
  }
  const auto frontEnd = engine::CreateHeadlessFrontEnd();
  InstallEverything(engine::World::Current(), *frontEnd, assets);
  engine::Screen::SetSize(kWidth, kHeight);

  std::printf("per frame, median/90th percentile in microseconds (allocations and draw calls: counts), %d frames after %d to settle\n", kMeasuredFrames,
              kSettleFrames);
  if (argc == 3) {
    const int teams = std::atoi(argv[1]), followers = std::atoi(argv[2]);
    Print(teams, followers, Measure(teams, followers));
    return 0;
  }
  struct Config {
    int teams, followers;
  };
  for (const Config config : {Config{4, 75}, Config{1, 75}, Config{2, 75}, Config{3, 75}, Config{4, 25},
                              Config{4, 50}, Config{4, 100}, Config{4, 150}})
    Print(config.teams, config.followers, Measure(config.teams, config.followers));
  return 0;
}
