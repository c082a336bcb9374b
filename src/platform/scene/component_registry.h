#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;

// What the engine knows of a component type: its name in data files, how to add one to
// an object, which callbacks it overrides. Data loading attaches its field list here.
using CallbackThunk = void (*)(Component&);

struct ComponentTypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  uint32_t callbackMask = 0;
  // Direct (non-virtual) calls of the dispatched callbacks, indexed like CallbackBit.
  CallbackThunk callbacks[4] = {};
  std::function<Component*(GameObject&)> addTo;
  // Creation and per-frame order, given where the type is registered: lower runs first,
  // ties keep scene order.
  int executionOrder = 0;
  std::shared_ptr<void> fields;  // owned by the data layer (platform/data/)
};

class ComponentRegistry {
 public:
  // Registers T under a data name (once; later calls return the same entry).
  template <class T>
  static ComponentTypeInfo& Register(std::string_view name);
  // The entry for T, registered under its C++ name if nobody registered it by name.
  template <class T>
  static ComponentTypeInfo& Of();

  static const ComponentTypeInfo* Find(std::string_view name);
  static std::vector<const ComponentTypeInfo*> All();

 private:
  static ComponentTypeInfo& Entry(std::type_index type, std::string_view fallbackName, uint32_t mask,
                                  const CallbackThunk (&callbacks)[4],
                                  std::function<Component*(GameObject&)> addTo);
  static void Rename(ComponentTypeInfo& info, std::string_view name);
};

// Orders given by name rather than at a type's registration (tests, tools). An entry wins
// over the registered order; CheckNames says which entries name no registered type.
class ExecutionOrder {
 public:
  static void Set(std::string_view typeName, int order);
  static int Of(const ComponentTypeInfo& type);
  static void Clear();
  // Names set here that are not registered component types (a typo, a removed type).
  static std::vector<std::string> UnknownNames();
};

}  // namespace engine
