#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class Text;
}

namespace game {

// The goal pop-up: shows the fixed goal number. It goes away only when the scene asks
// (an animation event at the end of its animation, say) through Hide.
class PopupController : public engine::Component {
 public:
  static constexpr int kGoal = 5;

  engine::Handle<engine::Text> goalText;

  void Start() override;
  void Hide();

  ENGINE_FIELDS(goalText);
};

}  // namespace game
