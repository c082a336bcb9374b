#pragma once
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class Camera;
}

namespace game {

// Fires a confetti effect anywhere in the world, aimed along a direction. One per scene.
class ConfettiManager : public engine::Component {
 public:
  // The live instance; made on a new "ConfettiManager" object when there is none.
  static ConfettiManager& Instance();

  engine::TemplateRef confetti;
  engine::Handle<engine::Camera> cam;

  // A clone of the effect at the point, at the root, looking along direction.
  void ActivateConfetti(engine::Vector3 position, engine::Vector3 direction);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  ENGINE_FIELDS(confetti);
};

// The scene's colour manager: a place for colour schemes, with no behaviour of its own.
class ColorManager : public engine::Component {
 public:
  // The live instance; made on a new "ColorManager" object when there is none.
  static ColorManager& Instance();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
