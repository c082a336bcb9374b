/*
 * Runs the start countdown as a coroutine that shows each number, raises the match events for it
 * and then starts the match. Whatever is needed after a wait is kept in local handles, since the
 * component or its text may be gone by then.
 */
#include "match/counter_controller.h"
#include "match/match_events.h"

#include <string>

#include "match/match_state.h"
#include "platform/base/trace.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

namespace game {

namespace {
constexpr const char* kGoText = "GO!";
constexpr float kShrunkScale = 0;

void Show(engine::Text* display, const std::string& shown) {
  engine::Trace::Event("countdown", {{"text", shown}});
  if (display) display->text = shown;
}
}  // namespace

engine::Routine CounterController::StartCountingFrom(int number) {
  // Held by handle: the routine runs on the match manager and may outlive this counter.
  const engine::Handle<CounterController> self(this);
  const engine::Handle<engine::Text> display = counterText;
  if (!display) {
    MatchState::Instance().StartGame();
    co_await engine::NextFrame{};
    co_return;
  }
  for (int i = number; i > 0; --i) {
    Show(display.Get(), std::to_string(i));
    // Counting from 3, the numbers 3 and 2 raise a tick and 1 does not; the match starts after 3 x
    // 1 + 0.75 = 3.75 seconds.
    if (i >= kLowestBeepingNumber)
      RaiseMatchEvent(MatchEventKind::CountdownTick, kNoTeamOfEvent);
    co_await engine::WaitForRealSeconds{kSecondsPerNumber};
  }
  RaiseMatchEvent(MatchEventKind::CountdownGo, kNoTeamOfEvent);
  Show(display.Get(), kGoText);
  co_await engine::WaitForRealSeconds{kGoSeconds};
  MatchState::Instance().StartGame();
  // Looked up again after the wait: the match has started either way, and only the shrinking
  // depends on the text still existing.
  if (engine::Text* shown = display.Get()) {
    engine::Tweens::Scale(shown->transform(), kShrunkScale, kShrinkSeconds).OnComplete([self] {
      if (CounterController* counter = self.Get()) counter->gameObject().SetActive(false);
    });
  }
  co_await engine::NextFrame{};
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::CounterController);
