#pragma once
#include <string>

#include "platform/gl/gl_program.h"
#include "platform/gl/gpu_resource_cache.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/ui_batcher.h"
#include "platform/ui/ui_draw_list.h"

namespace engine::gl {

// Draws the screen interface over the 3D scene: straight alpha, scissored clips.
class UiPass {
 public:
  // Starts building the program; the first frame with something to draw waits for it.
  void Init();
  // False with error when the program did not build: nothing can be drawn.
  bool Draw(const UiDrawList& list, int width, int height, GpuResourceCache& cache, RenderStats& stats,
            std::string& error);

 private:
  Program program_;
  bool programReady_ = false;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  size_t capacity_ = 0;
  UiBatch batch_;
};

}  // namespace engine::gl
