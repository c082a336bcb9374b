#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

// Methods that scene data may call by name, such as a button's "OnTapToContinue":
//
//   // in ui_manager.cpp
//   ENGINE_METHOD(UIManager, OnTapToContinue);
namespace engine {

class Methods {
 public:
  template <class T>
  static bool Register(std::string_view method, void (T::*function)()) {
    return Add(method, [function](Component& candidate) {
      if (auto* typed = dynamic_cast<T*>(&candidate)) {
        (typed->*function)();
        return true;
      }
      return false;
    });
  }

  // Calls the method on the first live component of the object that offers it; false when
  // none does.
  static bool Invoke(GameObject& target, std::string_view method);
  // Whether any registered type offers a method of that name (scene files are checked
  // against it before anything is built).
  static bool Known(std::string_view method);

 private:
  static bool Add(std::string_view method, std::function<bool(Component&)> call);
};

}  // namespace engine

#define ENGINE_METHOD_CONCAT_INNER(a, b) a##b
#define ENGINE_METHOD_CONCAT(a, b) ENGINE_METHOD_CONCAT_INNER(a, b)
#define ENGINE_METHOD(Type, Name)                                                      \
  [[maybe_unused]] static const bool ENGINE_METHOD_CONCAT(engineMethod_, __COUNTER__) = \
      ::engine::Methods::Register<Type>(#Name, &Type::Name)
