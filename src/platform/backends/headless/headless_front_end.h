#pragma once

#include <memory>

#include "platform/backends/front_end.h"

namespace engine {

// No window, no GL, no audio device; engine::Screen keeps its portrait default. Frames
// follow each other as fast as they compute, each a fixed 1/60 s, so a run with a given
// seed is repeatable.
std::unique_ptr<FrontEnd> CreateHeadlessFrontEnd();

}  // namespace engine
