#include "app/execution_order.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/component_registry.h"

namespace app {

namespace {
// Lower orders go first; types not listed run at order 0, in scene order.
// The tuning asset must be published before anything reads it; the match hub must fix the
// level, the bridge capacities and its own outcome handlers before any other component of
// the match is created; the input hub must hold its joystick before a leader copies it;
// the floor list must be cut before floors, bridges and teams set themselves up.
constexpr std::array<std::pair<std::string_view, int>, 5> kExecutionOrder{{
    {"Settings", -500},
    {"GameManager", -400},
    {"LevelManager", -300},
    {"InputManager", -200},
    {"FloorManager", -100},
}};
}  // namespace

void RegisterExecutionOrder() {
  for (const auto& [typeName, order] : kExecutionOrder) {
    engine::ExecutionOrder::Set(typeName, order);
  }
}

}  // namespace app
