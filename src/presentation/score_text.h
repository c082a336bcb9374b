#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class Text;
}

namespace game {

// A score line for designers to place; it finds its text and shows what the scene gives
// it. The flags are kept for layouts that tell home and away scores apart.
class ScoreText : public engine::Component {
 public:
  engine::Handle<engine::Text> scoreText;
  bool showHomeScoreOnly = false;
  bool showAwayScoreOnly = false;
  bool isPlayerColorBlue = false;

  void Start() override;

  ENGINE_FIELDS(showHomeScoreOnly, showAwayScoreOnly, isPlayerColorBlue);
};

}  // namespace game
