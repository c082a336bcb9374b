#pragma once
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

// Playground tool, not game code: steers the body on its object every physics step, back
// and forth between where it starts and `target`, the way the game's runners steer (a
// horizontal velocity set each step, the vertical one left to gravity and contacts).
class PlaygroundWalker : public Component {
 public:
  Vector3 target;
  float speed = 3;

  ENGINE_FIELDS(target, speed);

  void Start() override;
  void FixedUpdate() override;

 private:
  Vector3 home_;
  bool outbound_ = true;
};

}  // namespace engine
