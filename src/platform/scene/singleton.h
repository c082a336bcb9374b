#pragma once
#include <string>

#include "platform/base/handle.h"
#include "platform/scene/game_object.h"

namespace engine {

GameObject& CreateSingletonObject(const char* objectName);
void DestroyOwnObject(Component& self);

// The one live instance of a component type, reached as Instance.
// Claim from Awake: the first claimant wins; a later one destroys its own scene object
// (or, with keepObject, simply does not take over).
template <class T>
class Singleton {
 public:
  static T* Get() { return instance_.Get(); }
  // Creates a scene object of that name carrying T when there is none.
  static T* GetOrCreate(const char* objectName) {
    if (T* live = instance_.Get()) return live;
    T* made = CreateSingletonObject(objectName).template AddComponent<T>();
    if (!instance_) instance_ = made;
    return instance_.Get();
  }
  static bool Claim(T& self, bool keepObjectWhenSecond = false) {
    if (T* live = instance_.Get(); live && live != &self) {
      if (!keepObjectWhenSecond) DestroyOwnObject(self);
      return false;
    }
    instance_ = &self;
    return true;
  }
  static void Release(const T& self) {
    if (instance_.Get() == &self) instance_.Reset();
  }

 private:
  static inline Handle<T> instance_;
};

}  // namespace engine
