#pragma once
#include "platform/base/handle.h"
#include "platform/base/math/color.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class Text;
}

namespace game {

// The colour-blind button: switches the teams' shapes on and off, keeps the choice in
// stored settings and shows it on its label (bright when on, dimmed when off).
class TeamShapesButton : public engine::Component {
 public:
  engine::Handle<engine::Text> label;
  engine::Color onColor = engine::Color::white();
  engine::Color offColor{1, 1, 1, 0.35f};

  // Bound to the button.
  void ToggleShapes();

  void Start() override;

  ENGINE_FIELDS(label, onColor, offColor);

 private:
  void Show(bool shown);
};

}  // namespace game
