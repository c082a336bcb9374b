#include "presentation/haptic_manager.h"

#include "platform/haptics/haptics.h"
#include "platform/scene/method_registry.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/image.h"

namespace game {

namespace {
constexpr int kHapticOff = 0;
constexpr int kHapticOn = 1;
}  // namespace

void HapticManager::Start() {
  buttonImage = GetComponent<engine::Image>();
  // Only a stored "off" changes anything: the facility starts on and keeps its flag
  // across scenes, and the button starts on its designer picture.
  if (engine::StoredSettings::HasKey(kHapticKey) && engine::StoredSettings::GetInt(kHapticKey) == kHapticOff)
    TurnOffHaptic();
}

void HapticManager::ToggleHaptic() {
  if (isHapticOn)
    TurnOffHaptic();
  else
    TurnOnHaptic();
}

void HapticManager::TurnOffHaptic() {
  isHapticOn = false;
  engine::StoredSettings::SetInt(kHapticKey, kHapticOff);
  ShowPicture(hapticOffImage);
  engine::Haptics::SetEnabled(false);
}

void HapticManager::TurnOnHaptic() {
  isHapticOn = true;
  engine::StoredSettings::SetInt(kHapticKey, kHapticOn);
  ShowPicture(hapticOnImage);
  engine::Haptics::SetEnabled(true);
}

void HapticManager::ShowPicture(const engine::SpriteRef& picture) {
  if (buttonImage) buttonImage->sprite = picture;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::HapticManager);
ENGINE_METHOD(game::HapticManager, ToggleHaptic);
