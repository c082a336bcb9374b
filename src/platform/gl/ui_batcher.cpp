/*
 * Flattens the interface's quads into one triangle array and splits it into runs, each drawable
 * with one texture and one clip. BuildUiBatch filters and groups, and AddQuad appends six vertices
 * per quad. Quads keep their list order, so later ones still cover earlier ones.
 */
#include "platform/gl/ui_batcher.h"

#include <algorithm>

namespace engine::gl {

namespace {

bool SameRect(const UiRect& a, const UiRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void AddQuad(const UiQuad& quad, std::vector<UiVertex>& out) {
  const float halfWidth = quad.rect.width / 2, halfHeight = quad.rect.height / 2;
  // A 100 by 40 quad asking for radius 30 gets 20, half its shorter side; a negative radius
  // becomes 0.
  const float radius = std::clamp(quad.cornerRadius, 0.f, std::min(halfWidth, halfHeight));
  auto corner = [&](float sx, float sy) {
    UiVertex v{};
    v.x = quad.rect.x + (sx > 0 ? quad.rect.width : 0);
    v.y = quad.rect.y + (sy > 0 ? quad.rect.height : 0);
    v.u = quad.uv.x + (sx > 0 ? quad.uv.width : 0);
    v.v = quad.uv.y + (sy > 0 ? quad.uv.height : 0);
    v.r = quad.color.r;
    v.g = quad.color.g;
    v.b = quad.color.b;
    v.a = quad.color.a;
    v.offsetX = sx * halfWidth;
    v.offsetY = sy * halfHeight;
    v.halfWidth = halfWidth;
    v.halfHeight = halfHeight;
    v.radius = radius;
    return v;
  };
  const UiVertex topLeft = corner(-1, -1), topRight = corner(1, -1), bottomLeft = corner(-1, 1),
                 bottomRight = corner(1, 1);
  out.insert(out.end(), {topLeft, bottomLeft, bottomRight, topLeft, bottomRight, topRight});
}

}  // namespace

void BuildUiBatch(const UiDrawList& list, UiBatch& out) {
  out.vertices.clear();
  out.runs.clear();
  for (const UiQuad& quad : list.quads) {
    // Skipping happens before a run is opened, so no run is left with zero vertices.
    if (quad.rect.width <= 0 || quad.rect.height <= 0 || quad.color.a <= 0) continue;
    const UiRect visible = quad.rect.Intersect(quad.clip);
    if (visible.width <= 0 || visible.height <= 0) continue;
    // Only the last run is compared, because joining an earlier one would change the draw order:
    // textures A, B, A give three runs.
    if (out.runs.empty() || out.runs.back().texture != quad.texture || !SameRect(out.runs.back().clip, quad.clip))
      out.runs.push_back({quad.texture, quad.clip, static_cast<uint32_t>(out.vertices.size()), 0});
    AddQuad(quad, out.vertices);
    out.runs.back().vertexCount += 6;
  }
}

}  // namespace engine::gl
