#pragma once
#include <type_traits>

#include "platform/base/object.h"

namespace engine {

// A reference to a scene object or component that reads empty once its target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  // Through Object: game types may have a field of their own called `id` (a team number).
  Handle(T* target) : id_(target ? static_cast<const Object*>(target)->instanceId() : ObjectId{}) {}
  Handle(T& target) : id_(static_cast<const Object&>(target).instanceId()) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Handle(const Handle<U>& other) : id_(other.id()) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  ObjectId id_;
};

}  // namespace engine
