#pragma once

#include <memory>

#include "platform/backends/front_end.h"

namespace engine {

// The browser page: a WebGL2 context on the page's #canvas, which fills the viewport at
// the device pixel ratio; the first finger (or the mouse) is the primary pointer and
// other fingers are ignored; the page's visibility is the app's. Frames run from the
// browser's animation frames, and one more runs as a finger lifts, inside the touch
// event, so what a tap starts (a text field's keyboard, audio) counts as the player's.
std::unique_ptr<FrontEnd> CreateWebFrontEnd();

}  // namespace engine
