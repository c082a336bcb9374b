#pragma once

#include <memory>

#include "platform/backends/front_end.h"

namespace engine {

// A resizable GLFW window, portrait 540x960 by default, with an OpenGL ES 3 context
// through EGL. The mouse is the primary pointer; iconifying the window or moving focus
// away makes the app invisible. Frames are paced to Time::targetFrameRate() (the
// display's refresh when none is asked for).
// Returns nothing, after one log line, when no window can be opened (no display).
std::unique_ptr<FrontEnd> CreateDesktopFrontEnd();

}  // namespace engine
