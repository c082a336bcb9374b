#pragma once

#include <string>

#include "platform/base/math/color.h"
#include "platform/data/fields.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_element.h"

namespace engine {

// A string drawn inside its rectangle.
class Text : public UiGraphic {
 public:
  std::string text;
  float fontSize = 48;  // canvas units per em
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Color color = Color::black();
  bool wrap = true;
  // Drawn smaller when its widest line would run past the rectangle (a name on a plate).
  bool shrinkToFit = false;
  float lineSpacing = 1;
  // Drawn around every glyph when outlineWidth > 0 (canvas units).
  Color outlineColor = Color::black();
  float outlineWidth = 0;

  Text() { raycastTarget = false; }
  void Draw(UiDrawList& list, const UiRect& rect, float pixelsPerUnit) const override;

  ENGINE_FIELDS(text, fontSize, bold, alignment, color, wrap, shrinkToFit, lineSpacing, outlineColor, outlineWidth,
                raycastTarget);

 private:
  // Room for the layout of each drawn frame, reused.
  mutable Font::Layout layout_;
};

}  // namespace engine
