#pragma once

// The immediate-mode GUI pass: OnGUI callbacks run after the frame's rendering hooks.
// depth orders GUI drawing between callers (lower is drawn on top); the engine's own
// screen interface is drawn from scene data and does not use it.
namespace engine {

struct GUI {
  static inline int depth = 0;
};

}  // namespace engine
