/*
 * Flips the sound switch on a press and picks the button's picture from the stored state, at Start
 * and after each press.
 */
#include "presentation/sound_button_controller.h"

#include "platform/scene/method_registry.h"
#include "platform/ui/image.h"
#include "presentation/sound_manager.h"

namespace game {

void SoundButtonController::Start() {
  buttonImage = GetComponent<engine::Image>();
  ShowState();
}

void SoundButtonController::ToggleSound() {
  const bool on = !SoundManager::IsSoundOn();
  // The manager stores the switch and also stops or resumes its sources; without one, storing is
  // all there is to do.
  if (SoundManager* manager = SoundManager::Instance())
    manager->SetSound(on);
  else
    SoundManager::StoreSoundSwitch(on);
  ShowState();
}

void SoundButtonController::ShowState() {
  if (!buttonImage) return;
  buttonImage->sprite = SoundManager::IsSoundOn() ? soundOnImage : soundOffImage;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::SoundButtonController);
ENGINE_METHOD(game::SoundButtonController, ToggleSound);
