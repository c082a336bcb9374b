#include "platform/base/interned_name.h"

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Interned {
  std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> ids;
  // A deque keeps each name in place as more come, so name() can hand out views of them.
  std::deque<std::string> names;
};

Interned& Table() {
  static Interned table;
  return table;
}

}  // namespace

InternedName InternedName::Of(std::string_view name) {
  Interned& table = Table();
  if (const auto found = table.ids.find(name); found != table.ids.end()) return InternedName(found->second);
  const auto id = static_cast<uint32_t>(table.names.size());
  table.names.emplace_back(name);
  table.ids.emplace(table.names.back(), id);
  return InternedName(id);
}

std::string_view InternedName::name() const { return Table().names[id_]; }

}  // namespace engine
