#pragma once
#include "platform/base/handle.h"
#include "platform/scene/component.h"

namespace engine {
class Camera;
}

namespace game {

// Turns a panel that stands in the world towards the main camera every frame, its up
// kept along the camera's up. The panel's content is authored facing its own forward
// axis mirrored, so it reads the right way round from the camera.
class CanvasRotation : public engine::Component {
 public:
  engine::Handle<engine::Camera> cam;

  void Start() override;
  void Update() override;
};

}  // namespace game
