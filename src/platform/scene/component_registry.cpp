/*
 * Keeps one record per component type, found by C++ type or by data name, and a separate table of
 * execution orders set by name. Entry creates a record on first request and Rename moves it to
 * another name. ExecutionOrder::Of consults the table first and falls back to the order in the
 * record.
 */
#include "platform/scene/component_registry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
  // Owns the records; byName only points at them. Each record has its own allocation, so its
  // address holds as the maps grow.
  std::map<std::type_index, std::unique_ptr<ComponentTypeInfo>> byType;
  std::unordered_map<std::string, ComponentTypeInfo*> byName;
};

Registry& TheRegistry() {
  // Built on first use, so registration during static initialisation works in whatever order
  // source files start, and never destroyed, so lookups still work during exit.
  static auto* registry = new Registry();
  return *registry;
}

std::unordered_map<std::string, int>& OrderTable() {
  static auto* table = new std::unordered_map<std::string, int>();
  return *table;
}

}  // namespace

ComponentTypeInfo& ComponentRegistry::Entry(std::type_index type, std::string_view fallbackName, uint32_t mask,
                                            const CallbackThunk (&callbacks)[4],
                                            std::function<Component*(GameObject&)> addTo) {
  auto& registry = TheRegistry();
  auto& slot = registry.byType[type];
  // Only the first call for a type fills the record; later calls ignore their other arguments.
  if (!slot) {
    slot = std::make_unique<ComponentTypeInfo>();
    slot->name = std::string(fallbackName);
    slot->type = type;
    slot->callbackMask = mask;
    for (int i = 0; i < 4; ++i) slot->callbacks[i] = callbacks[i];
    slot->addTo = std::move(addTo);
    registry.byName[slot->name] = slot.get();
  }
  return *slot;
}

void ComponentRegistry::Rename(ComponentTypeInfo& info, std::string_view name) {
  auto& byName = TheRegistry().byName;
  if (info.name == name) return;
  // The old name is erased only if it still leads to this record, since another type may have
  // taken it over.
  if (auto it = byName.find(info.name); it != byName.end() && it->second == &info) byName.erase(it);
  info.name = std::string(name);
  byName[info.name] = &info;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) {
  auto& byName = TheRegistry().byName;
  auto it = byName.find(std::string(name));
  return it == byName.end() ? nullptr : it->second;
}

// Follows type_index order, which is neither alphabetical nor the order of registration.
std::vector<const ComponentTypeInfo*> ComponentRegistry::All() {
  std::vector<const ComponentTypeInfo*> all;
  for (const auto& [type, info] : TheRegistry().byType) all.push_back(info.get());
  return all;
}

// The name need not be registered yet, as it is matched only when Of or UnknownNames runs.
void ExecutionOrder::Set(std::string_view typeName, int order) { OrderTable()[std::string(typeName)] = order; }

int ExecutionOrder::Of(const ComponentTypeInfo& type) {
  auto& table = OrderTable();
  // With no overrides this skips hashing the name.
  if (table.empty()) return type.executionOrder;
  auto it = table.find(type.name);
  // A type registered with order 5 and set here to -10 gets -10.
  return it == table.end() ? type.executionOrder : it->second;
}

std::vector<std::string> ExecutionOrder::UnknownNames() {
  std::vector<std::string> unknown;
  for (const auto& [name, order] : OrderTable())
    if (!ComponentRegistry::Find(name)) unknown.push_back(name);
  // Hash table order is unspecified, so sorting gives a repeatable list.
  std::sort(unknown.begin(), unknown.end());
  return unknown;
}

void ExecutionOrder::Clear() { OrderTable().clear(); }

}  // namespace engine
