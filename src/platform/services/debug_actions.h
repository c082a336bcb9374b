#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/component.h"

namespace engine {

// Named actions a headless script or a tool can ask for ("win", "tap:Play") without the
// engine knowing what they mean: the game subscribes to the names it understands.
// A name ending in ':' subscribes to a family: "tap:" receives "tap:Play" with the
// argument "Play". Exact names receive an empty argument.
class DebugActions {
 public:
  using Action = std::function<void(std::string_view argument)>;

  // The listener is dropped once its owner is destroyed.
  static void On(std::string name, Component& owner, Action action);
  static void OnUnowned(std::string name, Action action);

  // Calls every live listener of the name, in subscription order. False when nobody
  // handled it, so the caller can say so instead of doing nothing silently.
  static bool Run(std::string_view name);
  // Whether a live listener is subscribed to exactly this name (a family with its ':').
  static bool Has(std::string_view name);

  static void ClearForTests();
};

}  // namespace engine
