#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/math/color.h"
#include "platform/render/texture.h"

// What the screen interface asks the renderer to draw over the 3D scene each frame.
//
// Coordinates are framebuffer pixels with the origin at the top-left corner and y going
// down, so a renderer maps them to clip space with one orthographic matrix. Quads are in
// draw order: later quads cover earlier ones. Blending is straight (not premultiplied)
// alpha: out = src.rgb * src.a + dst.rgb * (1 - src.a).
namespace engine {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(float px, float py) const { return px >= x && px < xMax() && py >= y && py < yMax(); }
  // The overlap of two rectangles; empty (zero size) when they do not meet.
  UiRect Intersect(const UiRect& other) const;
};

struct UiQuad {
  UiRect rect;                   // where it lands on screen, pixels
  UiRect uv{0, 0, 1, 1};         // part of the texture, 0..1 (texels for a coverage texture), (0, 0) = top-left texel row
  Color color = Color::white();  // multiplies the texture's texels (or is the fill alone)
  const Texture* texture = nullptr;  // null: solid colour
  // Rounds all four corners; 0 is square. The renderer clamps it to half the shorter side
  // and antialiases the rounded edge over about one pixel.
  float cornerRadius = 0;
  UiRect clip;  // pixels outside it are not drawn (a scissor test)
};

// Rebuilt by the screen interface once per frame, in the Render phase; a renderer reads
// it after World::Tick returns. Texture pointers stay valid until the next rebuild.
struct UiDrawList {
  int screenWidth = 0, screenHeight = 0;
  std::vector<UiQuad> quads;

  void Clear(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    quads.clear();
  }
  bool empty() const { return quads.empty(); }
  size_t size() const { return quads.size(); }
};

// The list of the current frame. Empty until the screen interface is installed.
const UiDrawList& CurrentUiDrawList();

}  // namespace engine
