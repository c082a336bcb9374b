#pragma once
// Turns the screen interface's quads into vertices and runs of quads that share a picture
// and a clip rectangle, so a screen of text and panels costs a few draw calls.
#include <cstdint>
#include <vector>

#include "platform/ui/ui_draw_list.h"

namespace engine::gl {

struct UiVertex {
  float x, y;
  float u, v;
  float r, g, b, a;
  float offsetX, offsetY;  // from the quad's centre, pixels
  float halfWidth, halfHeight;
  float radius;  // already clamped to half the shorter side
};

struct UiRun {
  const Texture* texture = nullptr;
  UiRect clip;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
};

struct UiBatch {
  std::vector<UiVertex> vertices;  // six a quad, in draw order
  std::vector<UiRun> runs;
};

// Quads with no area, fully transparent or clipped away are left out.
void BuildUiBatch(const UiDrawList& list, UiBatch& out);

}  // namespace engine::gl
