#pragma once
#include <string_view>

namespace game {

// The trace lines of the screens around the race, so tools and tests can follow a
// player's way through them.
//   "panel"   {"panel": <name>}                     a panel or screen came up
//   "button"  {"button": <name>, "acted": <bool>}   a press; acted is false for a press
//                                                   that did nothing (docs/trace.md)
//   "confetti" {"effect": <name>}                   a confetti effect started
void TracePanelShown(std::string_view panel);
void TraceButtonPress(std::string_view button, bool acted);
void TraceConfetti(std::string_view effect);

}  // namespace game
