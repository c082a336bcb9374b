// A whole match, headless at the fixed step: what one frame costs, split by where the
// time goes, and how it grows with teams and followers.
//
//   cmake --preset release && cmake --build --preset release -j6 --target bench_match
//   build/release/bench_match              all configurations
//   build/release/bench_match 4 75         four teams leading 75 followers each
//   xvfb-run -a -s "-screen 0 540x960x24" build/release/bench_match --draw [4 75]
//                                          also draws each frame at 540x960 (Mesa)
//   build/release/bench_match --sites 4 75 also lists where the measured frames allocate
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
// a settled match should make none. With --draw the count is also given without the
// driver's own (each allocation's stack is then read, which adds a little to the frame).
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/scenes.h"
#include "app/subsystems.h"
#include "characters/team.h"
#include "match/level_manager.h"
#include "platform/backends/headless/headless_front_end.h"
#include "platform/base/debug_log.h"
#include "platform/base/math/random.h"
#include "platform/gl/gl_renderer.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"
#include "platform/services/prefs/memory_settings_backend.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"

#include "offscreen_gl.h"

namespace {

// Every heap allocation of the process goes through here, so a frame's count is exact.
std::atomic<std::size_t> allocationCount = 0;

// Which allocations are the game's and which the graphics driver makes inside its own
// calls (Mesa compiles shaders with LLVM, which allocates through operator new): an
// allocation is the driver's when the first caller outside the C and C++ runtimes is in
// a loaded library rather than in this program, or when another thread makes it.
struct CodeRange {
  std::uintptr_t begin = 0, end = 0;
  bool Holds(const void* address) const {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    return a >= begin && a < end;
  }
};
constexpr int kMaxRanges = 64;
CodeRange programCode;
CodeRange runtimeCode[kMaxRanges];
int runtimeRangeCount = 0;

constexpr int kSiteDepth = 14;
// The frames of this file's own allocation functions at the top of every stack.
constexpr int kAllocatorFrames = 3;
struct Site {
  void* frames[kSiteDepth];
  int depth = 0;
  bool driver = false;
};
bool classifying = false;    // --draw: split each frame's count into ours and the driver's
bool recordingSites = false;  // --sites: keep every measured allocation's stack
std::vector<Site> sites;      // room reserved before measuring, so keeping one allocates nothing
std::atomic<std::size_t> driverAllocationCount = 0;
std::thread::id mainThread;
thread_local bool insideTrace = false;

bool InRuntime(const void* address) {
  for (int i = 0; i < runtimeRangeCount; ++i)
    if (runtimeCode[i].Holds(address)) return true;
  return false;
}

int NoteCodeRange(dl_phdr_info* info, std::size_t, void*) {
  const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
  const bool program = name.empty();
  const bool runtime = name.find("libstdc++") != std::string_view::npos || name.find("libc.so") != std::string_view::npos ||
                       name.find("libgcc_s") != std::string_view::npos || name.find("libm.so") != std::string_view::npos;
  if (!program && !runtime) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
    const CodeRange range{info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz};
    if (program) programCode = range;
    else if (runtimeRangeCount < kMaxRanges) runtimeCode[runtimeRangeCount++] = range;
  }
  return 0;
}

[[gnu::noinline]] void Trace() {
  if (insideTrace) return;
  if (std::this_thread::get_id() != mainThread) {
    ++driverAllocationCount;
    return;
  }
  insideTrace = true;
  Site site;
  site.depth = backtrace(site.frames, kSiteDepth);
  if (classifying) {
    for (int i = kAllocatorFrames; i < site.depth; ++i) {
      if (InRuntime(site.frames[i])) continue;
      site.driver = !programCode.Holds(site.frames[i]);
      break;
    }
    if (site.driver) ++driverAllocationCount;
  }
  if (recordingSites && sites.size() < sites.capacity()) sites.push_back(site);
  insideTrace = false;
}

[[gnu::noinline]] void* CountedAllocation(std::size_t size) {
  ++allocationCount;
  if (classifying || recordingSites) Trace();
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

[[gnu::noinline]] void* CountedAlignedAllocation(std::size_t size, std::align_val_t alignment) {
  ++allocationCount;
  if (classifying || recordingSites) Trace();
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
  kOurAllocations,
  kDrawing,
  kDrawCalls,
  kPartCount
};
constexpr const char* kPartNames[kPartCount] = {"game physics-step", "physics", "per-frame + routines",
                                                "tweens", "after-update (animators)", "whole frame but drawing",
                                                "allocations", "allocations ours (not the driver's)", "drawing",
                                                "draw calls"};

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

bool wantSites = false;
constexpr std::size_t kMaxSites = 200000;
// The callers shown for each site, below the allocation functions.
constexpr int kShownFrames = 8;
constexpr std::size_t kShownSites = 25;

// The measured frames' allocations grouped by their callers, the most frequent first, each
// frame as module+offset (`addr2line -f -C -e MODULE OFFSET` names it).
void PrintSites() {
  auto callers = [](const Site& site) {
    std::vector<void*> frames;
    for (int i = kAllocatorFrames; i < site.depth && i < kAllocatorFrames + kShownFrames; ++i) frames.push_back(site.frames[i]);
    return frames;
  };
  std::vector<std::pair<std::vector<void*>, int>> grouped;
  {
    std::vector<std::vector<void*>> all;
    for (const Site& site : sites)
      if (!site.driver) all.push_back(callers(site));
    std::sort(all.begin(), all.end());
    for (auto& frames : all) {
      if (!grouped.empty() && grouped.back().first == frames) ++grouped.back().second;
      else grouped.emplace_back(std::move(frames), 1);
    }
  }
  std::sort(grouped.begin(), grouped.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  const auto driver = std::count_if(sites.begin(), sites.end(), [](const Site& site) { return site.driver; });
  std::printf("allocation sites over %d frames (%zu allocations, %zu of them the driver's, not listed):\n", kMeasuredFrames,
              sites.size(), static_cast<std::size_t>(driver));
  for (std::size_t i = 0; i < grouped.size() && i < kShownSites; ++i) {
    std::printf("%6d", grouped[i].second);
    for (void* frame : grouped[i].first) {
      Dl_info info{};
      if (dladdr(frame, &info) && info.dli_fname)
        std::printf(" %s+0x%zx", std::filesystem::path(info.dli_fname).filename().c_str(),
                    reinterpret_cast<std::uintptr_t>(frame) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1);
      else
        std::printf(" %p", frame);
    }
    std::printf("\n");
  }
}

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
  std::size_t ourAllocations = 0;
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
  sites.clear();
  if (wantSites) sites.reserve(kMaxSites);
  classifying = drawing != nullptr;
  recordingSites = wantSites;
  for (int frame = 0; frame < kMeasuredFrames; ++frame) {
    timer = Timer{};
    const std::size_t allocationsBefore = allocationCount;
    const std::size_t driverAllocationsBefore = driverAllocationCount;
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
    if (classifying) {
      const std::size_t ours = allocations - (driverAllocationCount - driverAllocationsBefore);
      result.parts[kOurAllocations].push_back(static_cast<double>(ours));
      result.ourAllocations += ours;
    }
    result.allocations += allocations;
  }
  classifying = recordingSites = false;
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
  if (!result.parts[kOurAllocations].empty()) std::printf(" (ours %.2f)", static_cast<double>(result.ourAllocations) / kMeasuredFrames);
  std::printf("  peak RSS %ld MB\n", PeakResidentKb() / 1024);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bool draw = false;
  for (; argc > 1 && std::string_view(argv[1]).starts_with("--"); --argc, ++argv) {
    if (std::string_view(argv[1]) == "--draw") draw = true;
    else if (std::string_view(argv[1]) == "--sites") wantSites = true;
  }
  mainThread = std::this_thread::get_id();
  dl_iterate_phdr(NoteCodeRange, nullptr);
  // The unwinder loads itself on its first use; done here, outside any measured frame.
  void* warm[1];
  backtrace(warm, 1);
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
    if (wantSites) PrintSites();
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
