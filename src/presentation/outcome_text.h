#pragma once
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class Text;
}

namespace game {

// The outcome line of an end panel: each time the panel comes up it shows one of the
// tuning asset's win texts (didWin) or fail texts, drawn at random, and pops in to its
// designed scale. Without texts for its outcome the line keeps its designed text.
class OutcomeText : public engine::Component {
 public:
  static constexpr float kPopInSeconds = 0.35f;
  static constexpr float kPopInDelay = 0.15f;

  engine::Handle<engine::Text> outcomeText;
  bool didWin = false;
  // The designed scale, the size the line pops in to.
  engine::Vector3 startScale;

  void Awake() override;
  void OnEnable() override;

  ENGINE_FIELDS(outcomeText, didWin);
};

}  // namespace game
