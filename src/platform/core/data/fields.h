#pragma once
// Field registration: how a component, tuning asset or nested record tells the data layer
// which of its members a file may set. Include this from any header with a Describe.
//
//   struct Leader : engine::Component {
//     float speed = 5;
//     engine::Handle<engine::Transform> target;
//     static void Describe(engine::Fields<Leader>& f) { f.Add("speed", &Leader::speed).Add("target", &Leader::target); }
//   };
//   // in leader.cpp:
//   ENGINE_REGISTER_COMPONENT(Leader);
//   ENGINE_ENUM(Leader::Status, {{"Active", Leader::Status::Active}, {"Inactive", Leader::Status::Inactive}});
//   ENGINE_REGISTER_ASSET(GameSettings);
//
// A new kind of field value is one specialisation of FieldCodec<V> (see field_codec.h).
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component_registry.h"

namespace engine {

using Json = nlohmann::json;

class FieldReader;
class FieldWriter;

// Reads a value of type V from a file and writes it back (for cloning). Specialised per kind
// in field_codec.h:
//   static void Read(V& out, const Json& in, FieldReader& reader);   // reader.Expected(...) on bad input
//   static Json Write(const V& value, FieldWriter& writer);
template <class V, class Enable = void>
struct FieldCodec;

// One settable member of a type, with its value kind erased.
struct FieldInfo {
  std::string name;
  std::function<void(void* owner, const Json& in, FieldReader& reader)> read;
  // Reads into a scratch value: validates a file before the owner exists.
  std::function<void(const Json& in, FieldReader& reader)> check;
  std::function<Json(const void* owner, FieldWriter& writer)> write;
};

// The ordered list of settable members of one type.
struct FieldList {
  std::vector<FieldInfo> fields;
  const FieldInfo* Find(std::string_view name) const;
};

template <class T>
class Fields {
 public:
  explicit Fields(FieldList& list) : list_(list) {}

  // The member may be inherited: a type can list its base's fields as its own.
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T>
  Fields& Add(std::string_view name, V Owner::*member) {
    list_.fields.push_back(FieldInfo{
        std::string(name),
        [member](void* owner, const Json& in, FieldReader& reader) {
          FieldCodec<V>::Read(static_cast<T*>(owner)->*member, in, reader);
        },
        [](const Json& in, FieldReader& reader) {
          V scratch{};
          FieldCodec<V>::Read(scratch, in, reader);
        },
        [member](const void* owner, FieldWriter& writer) {
          return FieldCodec<V>::Write(static_cast<const T*>(owner)->*member, writer);
        }});
    return *this;
  }

 private:
  FieldList& list_;
};

template <class T>
concept Described = requires(Fields<T>& f) { T::Describe(f); };

// The field list of T, built once from T::Describe (empty when T has none).
template <class T>
const FieldList& FieldsOf() {
  static const FieldList list = [] {
    FieldList built;
    if constexpr (Described<T>) {
      Fields<T> fields(built);
      T::Describe(fields);
    }
    return built;
  }();
  return list;
}

// What the data layer keeps per registered component type (in ComponentTypeInfo::fields).
struct ComponentData {
  const FieldList* fields = nullptr;
  // Throws a null T*; lets a reference field ask "is this type a U?" before any object exists.
  void (*throwNull)() = nullptr;
  // The T inside a component of this type, where its fields live.
  void* (*record)(Component* component) = nullptr;
};

template <class T>
bool RegisterComponent(std::string_view name) {
  ComponentTypeInfo& info = ComponentRegistry::Register<T>(name);
  auto data = std::make_shared<ComponentData>();
  data->fields = &FieldsOf<T>();
  data->throwNull = [] { throw static_cast<T*>(nullptr); };
  data->record = [](Component* component) -> void* { return static_cast<T*>(component); };
  info.fields = std::move(data);
  return true;
}

// Names of an enum's values in files.
template <class E>
std::vector<std::pair<std::string, E>>& EnumNames() {
  static std::vector<std::pair<std::string, E>> names;
  return names;
}

template <class E>
bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> names) {
  auto& table = EnumNames<E>();
  for (const auto& [name, value] : names) table.emplace_back(name, value);
  return true;
}

// Tuning asset types: plain structs with a Describe, loaded from assets/settings/<Name>.json.
struct AssetType {
  std::string name;
  std::function<std::shared_ptr<void>()> create;
  const FieldList* fields = nullptr;
};

void AddAssetType(AssetType type, const std::type_info& cppType);
const AssetType* FindAssetType(const std::type_info& cppType);
const AssetType* FindAssetType(std::string_view name);

template <class T>
bool RegisterAsset(std::string_view name) {
  AddAssetType(AssetType{std::string(name), [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
                         &FieldsOf<T>()},
               typeid(T));
  return true;
}

// The data name of a registered type: the C++ name without its namespaces.
constexpr std::string_view DataNameOf(std::string_view qualified) {
  const auto colon = qualified.rfind("::");
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 2);
}

}  // namespace engine

#define ENGINE_DATA_CONCAT_INNER(a, b) a##b
#define ENGINE_DATA_CONCAT(a, b) ENGINE_DATA_CONCAT_INNER(a, b)

#define ENGINE_REGISTER_COMPONENT(Type)                                       \
  [[maybe_unused]] static const bool ENGINE_DATA_CONCAT(engineComponent_, __COUNTER__) = \
      ::engine::RegisterComponent<Type>(::engine::DataNameOf(#Type))

#define ENGINE_REGISTER_ASSET(Type)                                       \
  [[maybe_unused]] static const bool ENGINE_DATA_CONCAT(engineAsset_, __COUNTER__) = \
      ::engine::RegisterAsset<Type>(::engine::DataNameOf(#Type))

// ENGINE_ENUM(Type, {{"Name", Type::Value}, ...}) at namespace scope in a .cpp.
#define ENGINE_ENUM(Type, ...)                                         \
  [[maybe_unused]] static const bool ENGINE_DATA_CONCAT(engineEnum_, __COUNTER__) = \
      ::engine::RegisterEnum<Type>(__VA_ARGS__)

#include "platform/core/data/field_codec.h"
