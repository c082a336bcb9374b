/*
 * Declares the pass that draws the 3D scene, with one Program slot for each shader kind. The GL
 * names and the instance capacity are members, so they last from one Draw to the next. The private
 * steps share the camera view and scene look by constant reference.
 */
#pragma once
#include <array>
#include <string>

#include "platform/render/gl/draw_batcher.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gpu_resource_cache.h"
#include "platform/render/gl/render_stats.h"
#include "platform/render/gl/scene_collector.h"

namespace engine::gl {

// Draws the 3D world: for every camera, the sky, then its renderers in instanced batches.
class ScenePass {
 public:
  bool Init(std::string& error);
  void Draw(int width, int height, GpuResourceCache& cache, RenderStats& stats);

 private:
  void DrawCamera(const CameraView& view, const SceneLook& look, bool first, GpuResourceCache& cache,
                  RenderStats& stats);
  void DrawSky(const CameraView& view, const SceneLook& look, RenderStats& stats);
  void UseProgram(ShaderKind kind, const CameraView& view, const SceneLook& look);
  void ApplyState(const DrawKey& key);

  std::array<Program, kShaderKindCount> programs_;
  // GL names start at 0, which GL never gives to a created object.
  GLuint instanceBuffer_ = 0;
  GLuint emptyVertexArray_ = 0;
  size_t instanceCapacity_ = 0;
  DrawBatcher batcher_;
  SceneCollector collector_;
};

}  // namespace engine::gl
