#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/ui/sprite.h"

namespace engine {
class Image;
}

namespace game {

// The vibration on/off button: keeps the player's choice in stored settings ("Haptic"),
// shows it on the button and switches the haptics facility's global flag, which outlives
// scene changes.
class HapticManager : public engine::Component {
 public:
  static constexpr const char* kHapticKey = "Haptic";

  engine::SpriteRef hapticOnImage;
  engine::SpriteRef hapticOffImage;
  engine::Handle<engine::Image> buttonImage;
  bool isHapticOn = true;

  // Bound to the button.
  void ToggleHaptic();

  void Start() override;

  ENGINE_FIELDS(hapticOnImage, hapticOffImage);

 private:
  void TurnOffHaptic();
  void TurnOnHaptic();
  void ShowPicture(const engine::SpriteRef& picture);
};

}  // namespace game
