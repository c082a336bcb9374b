// The crowd showcase (300 animated humans) drawn at 540x960 into an off-screen EGL
// surface: whole frames (game update, drawing, waiting for the GPU), drawing alone, and
// the CPU side of drawing (collecting and batching) alone. Counters report draw calls and
// instances per frame. Run under Xvfb for Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 540x960x24" build/<dir>/bench_render
// Without a usable EGL the GL benchmarks say so and are skipped; the CPU one still runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "offscreen_gl.h"

#include "platform/data/assets.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_loader.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/scene_collector.h"
#include "platform/input/screen.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr const char* kScene = "/scenes/showcase_crowd.json";
// Frames run before measuring, so every human is animating and every upload is done.
constexpr int kWarmUpFrames = 30;
// Objects that draw nothing, added to the crowd for the collecting benchmark.
constexpr int kUndrawnObjects = 3000;

// One process-wide set-up: the context, the renderer and the loaded crowd.
struct CrowdScene {
  bench::Egl egl;
  engine::gl::GlRenderer renderer;
  std::string error;
  bool drawing = false;

  CrowdScene() {
    engine::Screen::SetSize(kWidth, kHeight);
    engine::World& world = engine::World::Current();
    engine::InstallPhysics(world);
    engine::InstallTweens(world);
    engine::InstallUi(world);
    engine::InstallUiDrawing(world);
    engine::Assets::SetRoot(RACE_DEFAULT_ASSETS_DIR);
    if (auto broken = engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json")) {
      error = *broken;
      return;
    }
    if (auto broken = engine::LoadSceneFile(std::string(RACE_DEFAULT_ASSETS_DIR) + kScene)) {
      error = *broken;
      return;
    }
    egl = bench::OpenOffscreenContext(kWidth, kHeight);
    std::string glError;
    drawing = egl.context != EGL_NO_CONTEXT &&
              renderer.Init(reinterpret_cast<engine::gl::ProcLoader>(egl.getProcAddress), glError);
    if (!drawing) error = egl.error.empty() ? glError : egl.error;
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
  }

  void Draw() {
    renderer.DrawScene(kWidth, kHeight);
    renderer.DrawUi(engine::CurrentUiDrawList(), kWidth, kHeight);
    renderer.EndFrame();
    engine::gl::glFinish();
  }

  void Frame() {
    engine::World::Current().Tick(kFrameSeconds);
    if (drawing) Draw();
  }

  static CrowdScene& Get() {
    static CrowdScene scene;
    return scene;
  }
};

void ReportStats(benchmark::State& state, const engine::gl::RenderStats& stats) {
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["batches"] = stats.batches;
}

void BM_CrowdFrame(benchmark::State& state) {
  CrowdScene& scene = CrowdScene::Get();
  if (!scene.drawing) {
    state.SkipWithError(("cannot draw: " + scene.error).c_str());
    return;
  }
  for (auto _ : state) scene.Frame();
  ReportStats(state, scene.renderer.stats());
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMillisecond);

void BM_CrowdDrawOnly(benchmark::State& state) {
  CrowdScene& scene = CrowdScene::Get();
  if (!scene.drawing) {
    state.SkipWithError(("cannot draw: " + scene.error).c_str());
    return;
  }
  for (auto _ : state) scene.Draw();
  ReportStats(state, scene.renderer.stats());
}
BENCHMARK(BM_CrowdDrawOnly)->Unit(benchmark::kMillisecond);

// What the CPU spends turning the scene as it stands into batches, without any GL.
void MeasureCollectAndBatch(benchmark::State& state) {
  engine::gl::SceneCollector collector;
  engine::gl::DrawBatcher batcher;
  const engine::gl::CameraView view = engine::gl::ViewOf(*engine::Camera::main());
  for (auto _ : state) {
    batcher.Clear();
    collector.Collect(view, batcher);
    batcher.Build();
    benchmark::DoNotOptimize(batcher.batches().data());
  }
  state.counters["batches"] = static_cast<double>(batcher.batches().size());
  state.counters["instances"] = static_cast<double>(batcher.instances().size());
}

// Collecting needs the loaded crowd's camera, not a GL context.
bool SkippedWithoutScene(benchmark::State& state) {
  if (engine::Camera::main() != nullptr) return false;
  state.SkipWithError(("no scene: " + CrowdScene::Get().error).c_str());
  return true;
}

void BM_CrowdCollectAndBatch(benchmark::State& state) {
  CrowdScene::Get();
  if (SkippedWithoutScene(state)) return;
  MeasureCollectAndBatch(state);
}
BENCHMARK(BM_CrowdCollectAndBatch)->Unit(benchmark::kMillisecond);

// The same with as many objects again that draw nothing (wall pieces' logic, spawners,
// volumes): collecting must cost what is drawn, not what exists.
void BM_CrowdCollectAmongUndrawnObjects(benchmark::State& state) {
  CrowdScene::Get();
  if (SkippedWithoutScene(state)) return;
  engine::World& world = engine::World::Current();
  std::vector<engine::GameObject*> undrawn;
  for (int i = 0; i < kUndrawnObjects; ++i) undrawn.push_back(&world.CreateObject("Undrawn"));
  MeasureCollectAndBatch(state);
  for (engine::GameObject* object : undrawn) world.Destroy(*object);
  world.Tick(0);
}
BENCHMARK(BM_CrowdCollectAmongUndrawnObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
