/*
 * Writes the goal number once at Start and registers Hide by name so that scene data can call it.
 */
#include "presentation/popup_controller.h"

#include <string>

#include "platform/scene/method_registry.h"
#include "platform/ui/text.h"

namespace game {

void PopupController::Start() {
  if (goalText) goalText->text = std::to_string(kGoal);
}

void PopupController::Hide() { gameObject().SetActive(false); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PopupController);
ENGINE_METHOD(game::PopupController, Hide);
