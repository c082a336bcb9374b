#pragma once
#include "platform/scene/component.h"

namespace game {

// Makes the camera on its object render a depth texture, for materials and effects that
// read depth; whatever else the camera renders stays.
class FixDepthForAndroid : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace game
