#pragma once
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

// Playground tool, not game code: writes every contact call its object receives to the
// debug log, so a headless run shows the physics events in its trace.
class PlaygroundContactLog : public Component {
 public:
  bool logCollisions = true;

  ENGINE_FIELDS(logCollisions);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace engine
