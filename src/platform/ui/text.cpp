/*
 * Turns a string into textured quads for the interface's draw list. Draw lays the string out at
 * the canvas scale, lays it out again smaller when it has to shrink, then hands the result to
 * Emit, which appends one quad per glyph. Each Draw overwrites the same mutable layout, so a
 * single Text must not be drawn from two threads at once.
 */
#include "platform/ui/text.h"

#include <array>

#include "platform/data/field_codec.h"

namespace engine {
namespace {

// Eight copies around the glyph make an outline that reads well up to a few pixels.
constexpr std::array<Vector2, 8> kOutlineDirections = {
    Vector2{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f}, {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};

void Emit(UiDrawList& list, const Font::Layout& layout, Color color, Vector2 shift, const UiRect& clip) {
  for (const GlyphQuad& g : layout.glyphs) {
    UiQuad quad;
    quad.rect = {g.rect.x + shift.x, g.rect.y + shift.y, g.rect.width, g.rect.height};
    quad.uv = g.uv;
    quad.color = color;
    quad.texture = layout.atlas;
    quad.clip = clip;
    list.quads.push_back(quad);
  }
}

}  // namespace

void Text::Draw(UiDrawList& list, const UiRect& rect, float pixelsPerUnit) const {
  if (text.empty() || color.a <= 0) return;
  Font* font = Font::Default(bold);
  if (!font) return;
  // Scale of the rectangle (a tweened pop) scales the glyphs with it.
  const float pixelSize = fontSize * pixelsPerUnit;
  Font::Layout& layout = layout_;
  font->LayOutInto(layout, text, pixelSize, rect, alignment, wrap, lineSpacing);
  // One ratio is enough because line width grows with glyph size: a 300 pixel line in a 200 pixel
  // rectangle is laid out again at two thirds of the size.
  if (shrinkToFit && layout.width > rect.width && rect.width > 0)
    font->LayOutInto(layout, text, pixelSize * rect.width / layout.width, rect, alignment, wrap, lineSpacing);
  const UiRect clip{0, 0, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight)};
  // The outline goes in first, because later quads cover earlier ones and the fill must end on
  // top.
  if (outlineWidth > 0 && outlineColor.a > 0) {
    const float width = outlineWidth * pixelsPerUnit;
    for (Vector2 d : kOutlineDirections) Emit(list, layout, outlineColor, {d.x * width, d.y * width}, clip);
  }
  Emit(list, layout, color, {0, 0}, clip);
}

ENGINE_REGISTER_COMPONENT(Text);
ENGINE_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                  LowerLeft, LowerCenter, LowerRight);

}  // namespace engine
