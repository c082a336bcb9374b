#pragma once
#include <cstdint>

namespace engine::gl {

// What the last frame cost the GPU side; read by the benchmark and the trace.
struct RenderStats {
  int drawCalls = 0;  // every glDraw* call, the sky and the screen interface included
  int cameras = 0;
  int batches = 0;    // instanced scene draws
  int instances = 0;  // instances in those draws
  int shadowDrawCalls = 0;  // of drawCalls, the light's depth pass
  int shadowInstances = 0;
  int uiQuads = 0;
  int textureUploads = 0;
  int meshUploads = 0;

  void Reset() { *this = RenderStats{}; }
};

}  // namespace engine::gl
