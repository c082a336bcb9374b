// Costs of the screen interface and sounds: one frame of the UI showcase (pointer
// dispatch and the draw list), laying out a HUD line, and synthesising every game clip
// at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/audio/audio_clips.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"

namespace {

const std::filesystem::path kAssets = RACE_DEFAULT_ASSETS_DIR;

// Pressing, moving and releasing the pointer go through the engine's global input state, so the
// pointer stays down for the whole timed loop and is released only after it. The ticks before and
// after the press are untimed, which keeps first-frame work out of the figure.
void ShowcaseFrameWhileDragging(benchmark::State& state) {
  auto& world = engine::World::Current();
  world.Reset();
  engine::InstallUi(world);
  engine::InstallUiDrawing(world);
  engine::AudioClips::LoadFolder(kAssets / "sounds");
  if (auto error = engine::LoadSceneFile((kAssets / "scenes" / "ui_showcase.json").string())) {
    state.SkipWithError(error->c_str());
    return;
  }
  world.Tick(1.0 / 60);
  engine::Input::FeedPointer({engine::PointerPhase::Down, 400, 1500});
  world.Tick(1.0 / 60);
  double x = 400;
  for (auto _ : state) {
    // x climbs by 3 from 400 through 700 to 703, then returns to 400, so the pointer moves in
    // every timed frame however many iterations run.
    x = x > 700 ? 400 : x + 3;
    engine::Input::FeedPointer({engine::PointerPhase::Move, x, 1500});
    world.Tick(1.0 / 60);
  }
  // Read once after the loop: this is the quad count of the last timed frame, not an average.
  state.counters["quads"] = static_cast<double>(engine::CurrentUiDrawList().quads.size());
  engine::Input::FeedPointer({engine::PointerPhase::Up, x, 1500});
  world.Tick(1.0 / 60);
  world.Reset();
  engine::Input::Reset();
  engine::AudioClips::Clear();
}
BENCHMARK(ShowcaseFrameWhileDragging)->Unit(benchmark::kMicrosecond);

void LayOutHudLine(benchmark::State& state) {
  engine::Font* font = engine::Font::Default(true);
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  const engine::UiRect box{40, 40, 1000, 200};
  for (auto _ : state) {
    // The layout is built anew in every pass; handing its glyph data to DoNotOptimize stops the
    // compiler from dropping the work as unused.
    auto layout = font->LayOut("LEVEL 12 COMPLETE! Tap to continue", 72, box, engine::TextAnchor::MiddleCenter, true);
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
}
BENCHMARK(LayOutHudLine)->Unit(benchmark::kMicrosecond);

void SynthesiseEveryClip(benchmark::State& state) {
  // Loading only reads the recipes; the samples are made one clip at a time afterwards.
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::AudioClips::LoadFolder(kAssets / "sounds"));
    while (engine::AudioClips::MakeNextPending()) {
    }
  }
  engine::AudioClips::Clear();
}
BENCHMARK(SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
