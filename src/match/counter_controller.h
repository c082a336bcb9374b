#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace engine {
class Text;
}

namespace game {

// The on-screen start countdown: 3, 2, 1, "GO!", then the match starts.
class CounterController : public engine::Component {
 public:
  static constexpr float kSecondsPerNumber = 1.0f;
  static constexpr float kGoSeconds = 0.75f;
  static constexpr float kShrinkSeconds = 0.25f;
  // Numbers from this one up beep; the last one is shown silently before "GO!".
  static constexpr int kLowestBeepingNumber = 2;

  // May be empty: the match then starts at once, without a count.
  engine::Handle<engine::Text> counterText;

  // The countdown as a routine for the caller to run on itself (the match manager), so
  // switching the counter off at the end does not stop it. Waits in real time: a paused
  // game still counts down.
  engine::Routine StartCountingFrom(int number);

  ENGINE_FIELDS(counterText);
};

}  // namespace game
