#pragma once
#include "platform/scene/component.h"

namespace game {

// The short-lived mark a press leaves behind. It ends itself once its own animation is
// over (a fixed lifetime), or earlier through DestroySelf.
class TapIndicator : public engine::Component {
 public:
  static constexpr float kLifetimeSeconds = 0.6f;
  // How much wider the mark is when it goes than when it appears.
  static constexpr float kSpreadScale = 1.8f;

  void Start() override;
  void DestroySelf();
};

}  // namespace game
