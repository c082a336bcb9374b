#pragma once
// How a component, tuning asset or nested record tells the data layer which of its members
// a file may set. Include this from any header that declares fields.
//
// Declare the designer fields once, by listing the members in the class; the name in files
// is the member's own name (a trailing '_' is dropped: `size_` reads "size"). The macro
// opens a public section, so write it in the public part or follow it with `private:`:
//
//   class Leader : public engine::Component {
//    public:
//     enum class Status { Active, Inactive };
//     float speed = 5;
//     engine::Handle<engine::Transform> target;   // references: Handle<GameObject/Transform/AnyComponent>
//     Status status = Status::Active;
//     ENGINE_FIELDS(speed, target, status);
//   };
//
//   // in leader.cpp, at namespace scope:
//   ENGINE_REGISTER_COMPONENT(game::Leader);          // order 0: scene order
//   ENGINE_ENUM_NAMES(game::Leader::Status, Active, Inactive);
//
// The execution order (creation and per-frame calls; lower runs first, ties keep scene
// order) is written beside the registration: ENGINE_REGISTER_COMPONENT(game::FloorManager, -100).
//
// A base class shares its fields with every derived type by ENGINE_BASE_FIELDS(...); the
// derived type lists only its own members in ENGINE_FIELDS. A field that needs code (a
// name unlike the member, a setter) still goes in `static void Describe(engine::Fields<T>& f)`
// with f.Add("name", &T::member); Describe runs after the declared fields.
// Tuning assets and nested records declare fields the same way (ENGINE_REGISTER_ASSET(Type)).
//
// A number field that only some values make sense for gets its range beside the list,
// and a file with a value outside it is refused naming the field:
//
//   ENGINE_FIELDS(speed, capacity);
//   ENGINE_FIELD_RANGES((speed, 0.5f, 20.0f), (capacity, 1, 100));
//
// A new kind of field value is one specialisation of FieldCodec<V> (see field_codec.h).
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/json/json.h"
#include "platform/scene/component_registry.h"

namespace engine {

class FieldReader;
class FieldWriter;

// Reads a value of type V from a file and writes it back (for cloning). Specialised per kind
// in field_codec.h:
//   static void Read(V& out, const Json& in, FieldReader& reader);   // reader.Expected(...) on bad input
//   static Json Write(const V& value, FieldWriter& writer);
template <class V, class Enable = void>
struct FieldCodec;

// One settable member of a type, with its value kind erased. Its codec's functions are
// those of the member's kind, shared by every member of that kind in every type: a
// declared field adds a row of pointers, not code of its own.
struct FieldInfo;

// How one kind of member in one type is found and read: made once per kind, pointed to by
// each of its fields.
struct FieldFunctions {
  // The member inside an owner of the declaring type (held in FieldInfo::member).
  void* (*memberOf)(const FieldInfo& field, void* owner);
  void (*readValue)(const FieldInfo& field, void* value, const Json& in, FieldReader& reader);
  void (*checkValue)(const FieldInfo& field, const Json& in, FieldReader& reader);
  Json (*writeValue)(const void* value, FieldWriter& writer);
};

struct FieldInfo {
  std::string name;
  void read(void* owner, const Json& in, FieldReader& reader) const {
    functions->readValue(*this, functions->memberOf(*this, owner), in, reader);
  }
  // Reads into a scratch value: validates a file before the owner exists.
  void check(const Json& in, FieldReader& reader) const { functions->checkValue(*this, in, reader); }
  Json write(const void* owner, FieldWriter& writer) const {
    return functions->writeValue(functions->memberOf(*this, const_cast<void*>(owner)), writer);
  }

  const FieldFunctions* functions = nullptr;
  // The values a number field may take, as its own type gives them; no range when unset.
  bool ranged = false;
  double low = 0, high = 0;
  // The member pointer, as memberOf reads it back.
  alignas(std::max_align_t) unsigned char member[2 * sizeof(void*)] = {};
};

// The ordered list of settable members of one type.
struct FieldList {
  std::vector<FieldInfo> fields;
  const FieldInfo* Find(std::string_view name) const;
};

// Fails the reader's load with "expected a number from <low> to <high>, got <in>".
[[noreturn]] void FailOutOfRange(FieldReader& reader, const Json& in, double low, double high);
// The field of that name, for a range to be put on; stops the program when there is none
// (a range naming a field that is not declared is a mistake in the code).
FieldInfo& FieldForRange(FieldList& list, std::string_view name);
// Appends a field whose member pointer is the `size` bytes at `member`.
void AddField(FieldList& list, std::string_view name, const FieldFunctions& functions, const void* member,
              std::size_t size);

namespace field_functions {

template <class T, class Owner, class V>
void* MemberOf(const FieldInfo& field, void* owner) {
  V Owner::*member;
  std::memcpy(&member, field.member, sizeof member);
  return &(static_cast<T*>(owner)->*member);
}

template <class V>
void ReadValue(const FieldInfo& field, void* value, const Json& in, FieldReader& reader) {
  V& out = *static_cast<V*>(value);
  FieldCodec<V>::Read(out, in, reader);
  if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
    if (field.ranged) {
      const auto number = static_cast<double>(out);
      if (!(number >= field.low && number <= field.high)) FailOutOfRange(reader, in, field.low, field.high);
    }
  }
}

template <class V>
void CheckValue(const FieldInfo& field, const Json& in, FieldReader& reader) {
  V scratch{};
  ReadValue<V>(field, &scratch, in, reader);
}

template <class V>
Json WriteValue(const void* value, FieldWriter& writer) {
  return FieldCodec<V>::Write(*static_cast<const V*>(value), writer);
}

}  // namespace field_functions

template <class T>
class Fields {
 public:
  explicit Fields(FieldList& list) : list_(list) {}

  // Values of the declared field outside [low, high] are refused, in both reading passes.
  template <class V, class Owner>
    requires(std::is_base_of_v<Owner, T> && std::is_arithmetic_v<V> && !std::is_same_v<V, bool>)
  Fields& Range(std::string_view name, V Owner::*, V low, V high) {
    FieldInfo& field = FieldForRange(list_, name);
    field.ranged = true;
    // The bounds in the member's own type, so a float field's 0.05 is 0.05f.
    field.low = static_cast<double>(low);
    field.high = static_cast<double>(high);
    return *this;
  }

  // The member may be inherited: a type can list its base's fields as its own.
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T>
  Fields& Add(std::string_view name, V Owner::*member) {
    static constexpr FieldFunctions kFunctions{&field_functions::MemberOf<T, Owner, V>,
                                               &field_functions::ReadValue<V>, &field_functions::CheckValue<V>,
                                               &field_functions::WriteValue<V>};
    static_assert(sizeof member <= sizeof(FieldInfo::member) && std::is_trivially_copyable_v<decltype(member)>);
    AddField(list_, name, kFunctions, &member, sizeof member);
    return *this;
  }

 private:
  FieldList& list_;
};

template <class T>
concept HasDescribe = requires(Fields<T>& f) { T::Describe(f); };
template <class T>
concept HasDeclaredFields = requires(Fields<T>& f) { T::template EngineDeclaredFields<T>(f); };
template <class T>
concept HasBaseFields = requires(Fields<T>& f) { T::template EngineBaseFields<T>(f); };
template <class T>
concept HasFieldRanges = requires(Fields<T>& f) { T::template EngineFieldRanges<T>(f); };
template <class T>
concept Described = HasDescribe<T> || HasDeclaredFields<T> || HasBaseFields<T>;

// The name a member has in files: its own, without a trailing '_' of a private member.
constexpr std::string_view FieldNameOf(std::string_view member) {
  return member.ends_with('_') ? member.substr(0, member.size() - 1) : member;
}

// The field list of T, built once: its base's fields, its own, its Describe, then the
// ranges on them.
template <class T>
const FieldList& FieldsOf() {
  static const FieldList list = [] {
    FieldList built;
    Fields<T> fields(built);
    if constexpr (HasBaseFields<T>) T::template EngineBaseFields<T>(fields);
    if constexpr (HasDeclaredFields<T>) T::template EngineDeclaredFields<T>(fields);
    if constexpr (HasDescribe<T>) T::Describe(fields);
    if constexpr (HasFieldRanges<T>) T::template EngineFieldRanges<T>(fields);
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
  // Fails the load when the built component's fields do not work together; null when
  // the type asks nothing (see HasBuiltCheck).
  void (*checkBuilt)(Component* component, FieldReader& reader) = nullptr;
};

// A type whose fields must agree with each other, or with what they refer to, says so
// in `void CheckBuilt(engine::FieldReader& reader) const`: it runs once a file's objects
// are built with every field set, before any of them wakes, and refuses the file with
// reader.Fail("expected ...") at the reader's place, the component's fields.
template <class T>
concept HasBuiltCheck = requires(const T& component, FieldReader& reader) { component.CheckBuilt(reader); };

template <class T>
bool RegisterComponent(std::string_view name, int executionOrder = 0) {
  ComponentTypeInfo& info = ComponentRegistry::Register<T>(name);
  info.executionOrder = executionOrder;
  auto data = std::make_shared<ComponentData>();
  data->fields = &FieldsOf<T>();
  data->throwNull = [] { throw static_cast<T*>(nullptr); };
  data->record = [](Component* component) -> void* { return static_cast<T*>(component); };
  if constexpr (HasBuiltCheck<T>)
    data->checkBuilt = [](Component* component, FieldReader& reader) { static_cast<const T*>(component)->CheckBuilt(reader); };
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
  std::shared_ptr<void> (*create)() = nullptr;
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

// ENGINE_REGISTER_COMPONENT(Type) or ENGINE_REGISTER_COMPONENT(Type, executionOrder), at
// namespace scope in the type's .cpp.
#define ENGINE_REGISTER_COMPONENT(Type, ...)                                                \
  [[maybe_unused]] static const bool ENGINE_DATA_CONCAT(engineComponent_, __COUNTER__) = \
      ::engine::RegisterComponent<Type>(::engine::DataNameOf(#Type) __VA_OPT__(, __VA_ARGS__))

#define ENGINE_REGISTER_ASSET(Type)                                       \
  [[maybe_unused]] static const bool ENGINE_DATA_CONCAT(engineAsset_, __COUNTER__) = \
      ::engine::RegisterAsset<Type>(::engine::DataNameOf(#Type))

// ENGINE_ENUM(Type, {{"Name", Type::Value}, ...}) at namespace scope in a .cpp, for names
// unlike the enumerators; ENGINE_ENUM_NAMES below when they are the same.
#define ENGINE_ENUM(Type, ...)                                         \
  [[maybe_unused]] static const bool ENGINE_DATA_CONCAT(engineEnum_, __COUNTER__) = \
      ::engine::RegisterEnum<Type>(__VA_ARGS__)

// Applies macro(context, item) to each item (up to 256).
#define ENGINE_PARENS ()
#define ENGINE_EXPAND(...) ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(__VA_ARGS__))))
#define ENGINE_EXPAND3(...) ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(__VA_ARGS__))))
#define ENGINE_EXPAND2(...) ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(__VA_ARGS__))))
#define ENGINE_EXPAND1(...) __VA_ARGS__
#define ENGINE_FOR_EACH(macro, context, ...) \
  __VA_OPT__(ENGINE_EXPAND(ENGINE_FOR_EACH_STEP(macro, context, __VA_ARGS__)))
#define ENGINE_FOR_EACH_STEP(macro, context, item, ...) \
  macro(context, item) __VA_OPT__(ENGINE_FOR_EACH_AGAIN ENGINE_PARENS(macro, context, __VA_ARGS__))
#define ENGINE_FOR_EACH_AGAIN() ENGINE_FOR_EACH_STEP

#define ENGINE_FIELD_ENTRY(fields, member) \
  fields.Add(::engine::FieldNameOf(#member), &EngineSelf::member);
#define ENGINE_ENUM_ENTRY(Type, value) {#value, Type::value},

// Inside a class: the members a file may set, by name. See the top of this file. The list
// must be reachable by the data layer, so the macro opens a public section: written in a
// private part it would otherwise leave the type with no fields, and nothing would say so.
#define ENGINE_FIELDS(...)                                                    \
 public:                                                                      \
  template <class EngineSelf>                                                 \
  static void EngineDeclaredFields(::engine::Fields<EngineSelf>& engineFields) { \
    ENGINE_FOR_EACH(ENGINE_FIELD_ENTRY, engineFields, __VA_ARGS__)            \
  }                                                                           \
  static_assert(true)

#define ENGINE_FIELD_RANGE_CALL(member, low, high) \
  engineFields.Range(::engine::FieldNameOf(#member), &EngineSelf::member, \
                     static_cast<decltype(EngineSelf::member)>(low), static_cast<decltype(EngineSelf::member)>(high));
#define ENGINE_FIELD_RANGE_ENTRY(unused, range) ENGINE_FIELD_RANGE_CALL range

// Inside a class, after ENGINE_FIELDS: (member, lowest, highest) for number fields whose
// other values a file may not give. See the top of this file.
#define ENGINE_FIELD_RANGES(...)                                              \
 public:                                                                      \
  template <class EngineSelf>                                                 \
  static void EngineFieldRanges(::engine::Fields<EngineSelf>& engineFields) {  \
    ENGINE_FOR_EACH(ENGINE_FIELD_RANGE_ENTRY, unused, __VA_ARGS__)            \
  }                                                                           \
  static_assert(true)

// Inside a base class: members every derived type offers to files (public, as above).
#define ENGINE_BASE_FIELDS(...)                                           \
 public:                                                                  \
  template <class EngineSelf>                                             \
  static void EngineBaseFields(::engine::Fields<EngineSelf>& engineFields) { \
    ENGINE_FOR_EACH(ENGINE_FIELD_ENTRY, engineFields, __VA_ARGS__)        \
  }                                                                       \
  static_assert(true)

// ENGINE_ENUM_NAMES(Type, A, B, C): files name the values by their enumerators.
#define ENGINE_ENUM_NAMES(Type, ...)                                                   \
  [[maybe_unused]] static const bool ENGINE_DATA_CONCAT(engineEnum_, __COUNTER__) = \
      ::engine::RegisterEnum<Type>({ENGINE_FOR_EACH(ENGINE_ENUM_ENTRY, Type, __VA_ARGS__)})

#include "platform/data/field_codec.h"
