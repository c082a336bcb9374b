// The crowd showcase (300 animated humans) drawn at 540x960 into an off-screen EGL
// surface: whole frames (game update, drawing, waiting for the GPU), drawing alone, and
// the CPU side of drawing (collecting and batching) alone. Counters report draw calls and
// instances per frame. Run under Xvfb for Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 540x960x24" build/<dir>/bench_render
// Without a usable EGL the GL benchmarks say so and are skipped; the CPU one still runs.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#define EGL_EGL_PROTOTYPES 0
#include <EGL/egl.h>

#include <string>

#include "platform/core/data/assets.h"
#include "platform/core/data/project_settings.h"
#include "platform/core/data/scene_loader.h"
#include "platform/core/world.h"
#include "platform/input/screen.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/scene_collector.h"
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

struct Egl {
  PFNEGLGETPROCADDRESSPROC getProcAddress = nullptr;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  std::string error;
};

template <class F>
F Find(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}

Egl OpenOffscreenContext() {
  Egl egl;
  void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    egl.error = "no libEGL.so.1";
    return egl;
  }
  egl.getProcAddress = Find<PFNEGLGETPROCADDRESSPROC>(library, "eglGetProcAddress");
  auto getDisplay = Find<PFNEGLGETDISPLAYPROC>(library, "eglGetDisplay");
  auto initialize = Find<PFNEGLINITIALIZEPROC>(library, "eglInitialize");
  auto chooseConfig = Find<PFNEGLCHOOSECONFIGPROC>(library, "eglChooseConfig");
  auto bindApi = Find<PFNEGLBINDAPIPROC>(library, "eglBindAPI");
  auto createSurface = Find<PFNEGLCREATEPBUFFERSURFACEPROC>(library, "eglCreatePbufferSurface");
  auto createContext = Find<PFNEGLCREATECONTEXTPROC>(library, "eglCreateContext");
  auto makeCurrent = Find<PFNEGLMAKECURRENTPROC>(library, "eglMakeCurrent");
  if (!egl.getProcAddress || !getDisplay || !initialize || !chooseConfig || !bindApi || !createSurface ||
      !createContext || !makeCurrent) {
    egl.error = "libEGL lacks an entry point";
    return egl;
  }
  egl.display = getDisplay(EGL_DEFAULT_DISPLAY);
  if (egl.display == EGL_NO_DISPLAY || !initialize(egl.display, nullptr, nullptr)) {
    egl.error = "no EGL display (run under xvfb-run)";
    return egl;
  }
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  if (!chooseConfig(egl.display, configAttributes, &config, 1, &found) || found == 0) {
    egl.error = "no EGL configuration for GLES 3 off-screen drawing";
    return egl;
  }
  bindApi(EGL_OPENGL_ES_API);
  const EGLint surfaceAttributes[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
  egl.surface = createSurface(egl.display, config, surfaceAttributes);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  egl.context = createContext(egl.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (egl.surface == EGL_NO_SURFACE || egl.context == EGL_NO_CONTEXT ||
      !makeCurrent(egl.display, egl.surface, egl.surface, egl.context)) {
    egl.error = "no GLES 3 context";
    egl.context = EGL_NO_CONTEXT;
  }
  return egl;
}

// One process-wide set-up: the context, the renderer and the loaded crowd.
struct CrowdScene {
  Egl egl;
  engine::gl::GlRenderer renderer;
  std::string error;
  bool drawing = false;

  CrowdScene() {
    engine::Screen::SetSize(kWidth, kHeight);
    engine::World& world = engine::World::Current();
    engine::InstallPhysics(world);
    engine::InstallTweens(world);
    engine::InstallUi(world);
    engine::Assets::SetRoot(RACE_DEFAULT_ASSETS_DIR);
    if (auto broken = engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json")) {
      error = *broken;
      return;
    }
    if (auto broken = engine::LoadSceneFile(std::string(RACE_DEFAULT_ASSETS_DIR) + kScene)) {
      error = *broken;
      return;
    }
    egl = OpenOffscreenContext();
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

// What the CPU spends turning the scene into batches, without any GL.
void BM_CrowdCollectAndBatch(benchmark::State& state) {
  CrowdScene& scene = CrowdScene::Get();
  if (!scene.error.empty() && !scene.drawing && engine::Camera::main() == nullptr) {
    state.SkipWithError(("no scene: " + scene.error).c_str());
    return;
  }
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
BENCHMARK(BM_CrowdCollectAndBatch)->Unit(benchmark::kMillisecond);

// The same with as many objects again that draw nothing (wall pieces' logic, spawners,
// volumes): collecting must cost what is drawn, not what exists.
void BM_CrowdCollectAmongUndrawnObjects(benchmark::State& state) {
  CrowdScene& scene = CrowdScene::Get();
  if (engine::Camera::main() == nullptr) {
    state.SkipWithError(("no scene: " + scene.error).c_str());
    return;
  }
  engine::World& world = engine::World::Current();
  std::vector<engine::GameObject*> undrawn;
  for (int i = 0; i < kUndrawnObjects; ++i) undrawn.push_back(&world.CreateObject("Undrawn"));
  engine::gl::SceneCollector collector;
  engine::gl::DrawBatcher batcher;
  const engine::gl::CameraView view = engine::gl::ViewOf(*engine::Camera::main());
  for (auto _ : state) {
    batcher.Clear();
    collector.Collect(view, batcher);
    batcher.Build();
    benchmark::DoNotOptimize(batcher.batches().data());
  }
  for (engine::GameObject* object : undrawn) world.Destroy(*object);
  world.Tick(0);
  state.counters["instances"] = static_cast<double>(batcher.instances().size());
}
BENCHMARK(BM_CrowdCollectAmongUndrawnObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
