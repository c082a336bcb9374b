#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class AudioSource;
}

namespace game {

// Quiet background music on its own source, behind the sound switch: it plays while
// sound is on, stops the moment it is switched off and starts again when it comes back.
// In the match it gives way to the win or lose music when the match ends.
class BackgroundMusic : public engine::Component {
 public:
  engine::Handle<engine::AudioSource> source;

  void Start() override;
  void Update() override;

  ENGINE_FIELDS(source);

 private:
  bool matchOver_ = false;
};

}  // namespace game
