/*
 * Holds one process-wide visibility flag and raises an event when it changes.
 */
#include "platform/core/app_events.h"

#include "platform/core/trace.h"

namespace engine::AppEvents {

namespace {
struct State {
  Event changed;
  bool visible = true;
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
  // Stored before the event is raised, so handlers reading isVisible() get the new value.
  state.visible = visible;
  Trace::Event("visibility", {{"visible", visible}});
  state.changed.Invoke();
}

}  // namespace engine::AppEvents
