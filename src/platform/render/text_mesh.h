#pragma once
#include <string>

#include "platform/base/math/color.h"
#include "platform/render/renderer.h"

namespace engine {

// Text standing in the world on its object's local xy plane, facing -z, centred on the
// object. Lines break at '\n'. Switch it off with SetEnabled.
//
// A label meant to be read from any side turns to the camera (facesCamera); seen from
// behind, a text on its object's plane reads mirrored. A plate colour with some opacity
// draws a backing plate behind the letters, and drawnOverScene keeps the label on top of
// whatever stands between it and the camera.
class TextMesh : public Renderer {
 public:
  TextMesh() : Renderer(RendererKind::Text) {}
  std::string text;
  Color color = Color::white();
  float fontSize = 1;  // height of a line in world units
  Color outlineColor{0, 0, 0, 0.6f};
  bool facesCamera = false;
  Color plateColor{0, 0, 0, 0};
  bool drawnOverScene = false;
  bool bold = false;

  ENGINE_FIELDS(text, color, fontSize, outlineColor, facesCamera, plateColor, drawnOverScene, bold);

  void SetText(std::string value) { text = std::move(value); }
  void SetColor(Color value) { color = value; }
};

}  // namespace engine
