#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/ui/sprite.h"

namespace engine {
class Image;
}

namespace game {

// The sound on/off button: flips the stored switch through the scene's sound manager and
// shows the picture that matches it.
class SoundButtonController : public engine::Component {
 public:
  engine::SpriteRef soundOnImage;
  engine::SpriteRef soundOffImage;
  engine::Handle<engine::Image> buttonImage;

  // Bound to the button.
  void ToggleSound();

  void Start() override;

  ENGINE_FIELDS(soundOnImage, soundOffImage);

 private:
  void ShowState();
};

}  // namespace game
