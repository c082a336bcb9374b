/*
 * Sends each screen moment as one named trace event, copying the passed string views into strings
 * of the event's own fields.
 */
#include "presentation/screen_trace.h"

#include <string>

#include "platform/base/trace.h"

namespace game {

void TracePanelShown(std::string_view panel) { engine::Trace::Event("panel", {{"panel", std::string(panel)}}); }

void TraceButtonPress(std::string_view button, bool acted) {
  engine::Trace::Event("button", {{"button", std::string(button)}, {"acted", acted}});
}

void TraceConfetti(std::string_view effect) { engine::Trace::Event("confetti", {{"effect", std::string(effect)}}); }

}  // namespace game
