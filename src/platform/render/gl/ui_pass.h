#pragma once
#include <string>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gpu_resource_cache.h"
#include "platform/render/gl/render_stats.h"
#include "platform/render/gl/ui_batcher.h"
#include "platform/ui/ui_draw_list.h"

namespace engine::gl {

// Draws the screen interface over the 3D scene: straight alpha, scissored clips.
class UiPass {
 public:
  bool Init(std::string& error);
  void Draw(const UiDrawList& list, int width, int height, GpuResourceCache& cache, RenderStats& stats);

 private:
  Program program_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  size_t capacity_ = 0;
  UiBatch batch_;
};

}  // namespace engine::gl
