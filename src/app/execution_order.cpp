#include "app/execution_order.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/component_registry.h"

namespace app {

namespace {
// Orders now go beside each type's registration (ENGINE_REGISTER_COMPONENT(Type, order));
// this table only carries entries that have not moved there yet.
constexpr std::array<std::pair<std::string_view, int>, 0> kExecutionOrder{};
}  // namespace

void RegisterExecutionOrder() {
  for (const auto& [typeName, order] : kExecutionOrder) {
    engine::ExecutionOrder::Set(typeName, order);
  }
}

}  // namespace app
