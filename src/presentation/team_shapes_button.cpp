/*
 * Flips the stored shapes switch and recolours the label through Show, which Start also uses so
 * the label begins with the stored choice.
 */
#include "presentation/team_shapes_button.h"

#include "platform/scene/method_registry.h"
#include "platform/ui/text.h"
#include "presentation/team_shapes.h"

namespace game {

void TeamShapesButton::Start() { Show(team_shapes::Shown()); }

void TeamShapesButton::ToggleShapes() {
  const bool shown = !team_shapes::Shown();
  team_shapes::SetShown(shown);
  Show(shown);
}

void TeamShapesButton::Show(bool shown) {
  // Without a label the switch is still stored.
  if (engine::Text* text = label.Get()) text->color = shown ? onColor : offColor;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::TeamShapesButton);
ENGINE_METHOD(game::TeamShapesButton, ToggleShapes);
