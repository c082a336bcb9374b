#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/gl/draw_batcher.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gpu_resource_cache.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/scene_collector.h"

namespace engine::gl {

// Draws the 3D world: for every camera, the sky, then its renderers in instanced batches.
class ScenePass {
 public:
  // Starts building the programs; the first frame that draws a camera waits for them.
  void Init();
  // False with error when a program did not build: nothing can be drawn.
  bool Draw(int width, int height, GpuResourceCache& cache, RenderStats& stats, std::string& error);

 private:
  bool ProgramsReady(std::string& error);
  void DrawCamera(const CameraView& view, const SceneLook& look, bool first, GpuResourceCache& cache,
                  RenderStats& stats);
  void DrawSky(const CameraView& view, const SceneLook& look, RenderStats& stats);
  void UseProgram(ShaderKind kind, const CameraView& view, const SceneLook& look);
  void ApplyState(const DrawKey& key);

  std::array<Program, kShaderKindCount> programs_;
  bool programsReady_ = false;
  GLuint instanceBuffer_ = 0;
  GLuint emptyVertexArray_ = 0;
  size_t instanceCapacity_ = 0;
  DrawBatcher batcher_;
  SceneCollector collector_;
  std::vector<Camera*> cameras_;  // this frame's, in drawing order
};

}  // namespace engine::gl
