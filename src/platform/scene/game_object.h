#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/object.h"
#include "platform/scene/component.h"
#include "platform/scene/component_registry.h"

namespace engine {

class Component;
class Transform;

// A scene object: name, tag, layer, active flag, a transform and its components.
// Create through World (or Instantiate); destroy through World::Destroy.
class GameObject : public Object {
 public:
  ~GameObject() override;

  // Objects come from a pool of blocks, and each takes the component list of an object
  // gone, so objects made from a template in a warmed world allocate little.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);

  const std::string& name() const { return name_; }
  // Rises with every object made: scene order, for lists that keep it.
  uint64_t creationOrder() const { return sequence_; }
  void SetName(std::string name);
  // Counts the changes that can alter what a lookup by name finds (objects made, renamed,
  // switched on or off, destroyed), so such lookups can cache their answer.
  static uint64_t findChanges();
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  // Counts tag changes of all objects, so lookups by tag can cache their answer.
  static uint64_t tagChanges();
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Tells its components (OnLayerChanged) when the layer is a new one.
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }

  // Kept alive through scene loads (applies to its root).
  void DontDestroyOnLoad();
  bool survivesSceneLoads() const;
  bool isBeingDestroyed() const { return destroyPending_; }
  int sceneHandle() const { return scene_; }

  template <class T>
  T* AddComponent();
  Component* AddComponent(const ComponentTypeInfo& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth first, this object included. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same components in the same order, each handed to visit(T*) without making a list,
  // for work done while a match plays. visit must not add or remove objects or components.
  template <class T, class Visit>
  void ForEachComponentInChildren(bool includeInactive, Visit&& visit) const;
  // This object first, then each ancestor.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  int childCount() const;
  GameObject& child(int index) const;
  GameObject* parentObject() const;

 private:
  friend class World;
  friend class Transform;
  GameObject(std::string name, int scene);

  Component* Attach(std::unique_ptr<Component> component, const ComponentTypeInfo& type);
  void RefreshActiveInHierarchy();
  static void NoteFindChange();
  template <class T, class Visit>
  bool VisitChildren(bool includeInactive, Visit&& visit) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool surviveLoads_ = false;
  bool dying_ = false;
  // Listed by name in the world from its creation until it is swept away.
  bool listedByName_ = false;
  uint64_t sequence_ = 0;  // creation order
  int scene_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};


template <class T>
ComponentTypeInfo& ComponentRegistry::Of() {
  static constexpr CallbackThunk thunks[4] = {&CallbackThunks<T>::FixedUpdate, &CallbackThunks<T>::Update,
                                              &CallbackThunks<T>::LateUpdate, &CallbackThunks<T>::OnGUI};
  static ComponentTypeInfo& info = Entry(typeid(T), typeid(T).name(), CallbackMaskOf<T>(), thunks,
                                         [](GameObject& o) -> Component* { return o.AddComponent<T>(); });
  return info;
}

template <class T>
ComponentTypeInfo& ComponentRegistry::Register(std::string_view name) {
  ComponentTypeInfo& info = Of<T>();
  Rename(info, name);
  return info;
}

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()), ComponentRegistry::Of<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) found.push_back(t);
  return found;
}

template <class T, class Visit>
bool GameObject::VisitChildren(bool includeInactive, Visit&& visit) const {
  if (!includeInactive && !activeInHierarchy_) return false;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
      if (visit(t)) return true;
  for (int i = 0; i < childCount(); ++i)
    if (child(i).template VisitChildren<T>(includeInactive, visit)) return true;
  return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitChildren<T>(includeInactive, [&](T* t) {
    found = t;
    return true;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  VisitChildren<T>(includeInactive, [&](T* t) {
    found.push_back(t);
    return false;
  });
  return found;
}

template <class T, class Visit>
void GameObject::ForEachComponentInChildren(bool includeInactive, Visit&& visit) const {
  VisitChildren<T>(includeInactive, [&](T* t) {
    visit(t);
    return false;
  });
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parentObject())
    if (T* found = o->template GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

}  // namespace engine
