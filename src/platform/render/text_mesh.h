#pragma once
#include <string>

#include "platform/core/math/color.h"
#include "platform/render/renderer.h"

namespace engine {

// Text standing in the world on its object's local xy plane, facing -z, centred on the
// object. Lines break at '\n'. Switch it off with SetEnabled.
class TextMesh : public Renderer {
 public:
  TextMesh() : Renderer(RendererKind::Text) {}
  std::string text;
  Color color = Color::white();
  float fontSize = 1;  // height of a line in world units
  Color outlineColor{0, 0, 0, 0.6f};

  ENGINE_FIELDS(text, color, fontSize, outlineColor);

  void SetText(std::string value) { text = std::move(value); }
  void SetColor(Color value) { color = value; }
};

}  // namespace engine
