/*
 * Holds one process-wide state: whether the app is visible and whether a player's touch is
 * awaited. Front ends report both, and the game reads them; a request runs the installed prompt
 * and waits for the tap to be reported.
 */
#include "platform/services/app_events.h"

#include "platform/base/trace.h"

namespace engine::AppEvents {

namespace {
struct State {
  Event changed;
  bool visible = true;
  std::function<void()> askForGesture;
  bool awaitingGesture = false;
};

State& TheState() {
  static State state;
  return state;
}
}  // namespace

Event& visibilityChanged() { return TheState().changed; }

bool isVisible() { return TheState().visible; }

void SetVisible(bool visible) {
  State& state = TheState();
  if (state.visible == visible) return;
  // Stored before the event is raised, so listeners that call isVisible() read the new value.
  state.visible = visible;
  Trace::Event("visibility", {{"visible", visible}});
  state.changed.Invoke();
}

void RequestPlayerGesture() {
  State& state = TheState();
  if (!state.askForGesture || state.awaitingGesture) return;
  // Set before the prompt runs: a prompt that reports the tap at once must find the flag up to
  // clear it.
  state.awaitingGesture = true;
  Trace::Event("player_gesture", {{"state", "asked"}});
  state.askForGesture();
}

bool awaitingPlayerGesture() { return TheState().awaitingGesture; }

void SetPlayerGesturePrompt(std::function<void()> ask) { TheState().askForGesture = std::move(ask); }

void PlayerGestureGiven() {
  State& state = TheState();
  if (!state.awaitingGesture) return;
  state.awaitingGesture = false;
  Trace::Event("player_gesture", {{"state", "given"}});
}

void Reset() {
  State& state = TheState();
  state.visible = true;
  state.askForGesture = nullptr;
  state.awaitingGesture = false;
}

}  // namespace engine::AppEvents
