/*
 * Keeps a table from method name to typed callers, filled through Add and searched by Invoke for
 * the first live component whose type matches.
 */
#include "platform/scene/method_registry.h"

#include <map>
#include <vector>

namespace engine {
namespace {

using Caller = std::function<bool(Component&)>;

// Built on first use, so registrations made during static initialization find it ready whatever
// order the source files are initialized in.
std::map<std::string, std::vector<Caller>, std::less<>>& table() {
  static std::map<std::string, std::vector<Caller>, std::less<>> methods;
  return methods;
}

}  // namespace

bool Methods::Add(std::string_view method, std::function<bool(Component&)> call) {
  table()[std::string(method)].push_back(std::move(call));
  return true;
}

bool Methods::Known(std::string_view method) { return table().find(method) != table().end(); }

bool Methods::Invoke(GameObject& target, std::string_view method) {
  const auto it = table().find(method);
  if (it == table().end()) return false;
  for (const auto& component : target.components()) {
    if (!component || !Object::Resolve(component->instanceId())) continue;
    for (const Caller& call : it->second)
      if (call(*component)) return true;
  }
  return false;
}

}  // namespace engine
