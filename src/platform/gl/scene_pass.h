#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/gl/draw_batcher.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gpu_resource_cache.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/scene_collector.h"
#include "platform/gl/shadow_map.h"
#include "platform/gl/shadow_view.h"

namespace engine::gl {

// Draws the 3D world: for every camera, its renderers in instanced batches and the sky.
// The first camera's frame starts with the light's depth pass when the light casts.
class ScenePass {
 public:
  // Starts building the programs; the first frame that draws a camera waits for them.
  void Init();
  // False with error when a program did not build: nothing can be drawn.
  bool Draw(int width, int height, GpuResourceCache& cache, RenderStats& stats, std::string& error);

 private:
  bool ProgramsReady(std::string& error);
  void DrawCamera(const CameraView& view, const SceneLook& look, bool first, int width, int height,
                  GpuResourceCache& cache, RenderStats& stats);
  // Fills the prepared shadow map from the casters.
  void DrawShadowMap(const ShadowView& shadow, GpuResourceCache& cache, RenderStats& stats);
  void DrawSky(const CameraView& view, const SceneLook& look, RenderStats& stats);
  void UseProgram(ShaderKind kind, const CameraView& view, const SceneLook& look);
  // Points the lit programs at this frame's shadow map, or tells them there is none.
  void SetShadowUniforms(const Program& program);
  // Uploads instances into buffer, growing it (and capacity) when they do not fit.
  static void Upload(const std::vector<InstanceData>& instances, GLuint buffer, size_t& capacity);
  void ApplyState(const DrawKey& key);

  std::array<Program, kShaderKindCount> programs_;
  bool programsReady_ = false;
  GLuint instanceBuffer_ = 0;
  GLuint casterBuffer_ = 0;
  GLuint emptyVertexArray_ = 0;
  size_t instanceCapacity_ = 0;
  size_t casterCapacity_ = 0;
  DrawBatcher batcher_;
  DrawBatcher casters_;
  ShadowMap shadowMap_;
  // The shadows the programs read this camera: the light's clip matrix and uShadow.
  Matrix4x4 lightViewProjection_;
  Vector4 shadowParams_{0, 0, 0, 0};
  SceneCollector collector_;
  std::vector<Camera*> cameras_;  // this frame's, in drawing order
};

}  // namespace engine::gl
