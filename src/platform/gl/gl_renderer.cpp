/*
 * Runs each frame from two phase hooks: the Render phase draws the scene, and the end of the frame
 * draws the interface and closes the frame. Both passes are handed the same resource cache and the
 * same frame_ counters, which DrawScene clears and EndFrame copies to last_. The first draw that
 * fails sets broken_, after which neither pass draws again.
 */
#include "platform/gl/gl_renderer.h"

#include "platform/base/debug_log.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/gl/gpu_resource_cache.h"
#include "platform/gl/scene_pass.h"
#include "platform/gl/ui_pass.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_system.h"

namespace engine::gl {

namespace {
// The trace gets the drawing numbers once a second at 60 frames per second.
constexpr long long kTraceEveryFrames = 60;
}  // namespace

struct GlRenderer::Passes {
  GpuResourceCache cache;
  ScenePass scene;
  UiPass ui;
};

GlRenderer::GlRenderer() : passes_(std::make_unique<Passes>()) {}
// Defaulted here, where Passes is complete: unique_ptr cannot delete a type the header only
// declares.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(ProcLoader loader, std::string& error) {
  // Has to come first, because the GL calls that follow need the entry points it loads.
  if (!LoadApi(loader, error)) return false;
  passes_->scene.Init();
  passes_->ui.Init();
  // Sent to the driver now, so the programs compile while the game loads its first scene.
  glFlush();
  return true;
}

void GlRenderer::DrawScene(int width, int height) {
  frame_.Reset();
  std::string error;
  if (!broken_ && !passes_->scene.Draw(width, height, passes_->cache, frame_, error)) Break(error);
}

void GlRenderer::DrawUi(const UiDrawList& list, int width, int height) {
  std::string error;
  if (!broken_ && !passes_->ui.Draw(list, width, height, passes_->cache, frame_, error)) Break(error);
}

// Nothing sets broken_ back to false, so a failed build is logged once and not on every frame.
void GlRenderer::Break(const std::string& error) {
  Debug::LogError("the renderer cannot start: " + error + "; nothing is drawn");
  broken_ = true;
}

void GlRenderer::EndFrame() {
  passes_->cache.EndFrame();
  last_ = frame_;
}

void InstallGlRenderer(World& world) {
  // Both hooks capture this pointer by value, which keeps the renderer alive after the function
  // returns.
  auto renderer = std::make_shared<GlRenderer>();
  std::string error;
  if (!renderer->Init(nullptr, error)) {
    Debug::LogError("the renderer cannot start: " + error + "; nothing is drawn");
    return;
  }
  InstallUiDrawing(world);
  world.SetDrawsFrames(true);
  world.AddPhaseHook(FramePhase::Render, [renderer] { renderer->DrawScene(Screen::width(), Screen::height()); });
  world.AddPhaseHook(FramePhase::EndOfFrame, [renderer] {
    renderer->DrawUi(CurrentUiDrawList(), Screen::width(), Screen::height());
    renderer->EndFrame();
    // EndFrame has just copied the counters, so stats() already gives this frame's numbers; frames
    // 60, 120 and so on are traced.
    if (Trace::IsOpen() && Time::frameCount() % kTraceEveryFrames == 0) {
      const RenderStats& s = renderer->stats();
      Trace::Event("render", {{"drawCalls", s.drawCalls},
                              {"batches", s.batches},
                              {"instances", s.instances},
                              {"uiQuads", s.uiQuads},
                              {"cameras", s.cameras}});
    }
  });
}

}  // namespace engine::gl
