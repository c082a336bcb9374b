#pragma once
#include "platform/scene/component.h"

namespace game {

// Keeps a marker facing the world's forward axis whatever its carrier does.
class Indicator : public engine::Component {
 public:
  void Update() override;
};

}  // namespace game
