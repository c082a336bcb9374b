#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/object.h"
#include "platform/scene/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class World;

// Which lifecycle callbacks a type overrides; only those are dispatched to it.
enum CallbackBit : uint32_t {
  kCallFixedUpdate = 1u << 0,
  kCallUpdate = 1u << 1,
  kCallLateUpdate = 1u << 2,
  kCallGui = 1u << 3,
};
inline constexpr int kDispatchedCallbackCount = 4;

// Something attached to a scene object. Lifecycle callbacks are public virtuals so the
// engine can tell at compile time which ones a type overrides: keep overrides public.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  // Inline, through a pointer of its own: scripts and physics ask thousands of times a
  // step, and the object itself is seldom in the cache.
  Transform& transform() const { return *transform_; }
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Lifecycle. Awake runs once when the object is first active; Start once before the first
  // per-frame call; OnEnable / OnDisable on each switch; OnDestroy when the component dies.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  // Its object moved to another layer: colliders keep theirs at hand for physics.
  virtual void OnLayerChanged() {}

  // Timed routines owned by this component: they end when it is destroyed or its object
  // is switched off. The routine runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls by name, ended with this component.
  void Invoke(std::string name, float delaySeconds, std::function<void()> call);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                       std::function<void()> call);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  // Components come from size-class pools, so components made together sit together in
  // memory and per-frame dispatch walks them without cache misses.
  static void* operator new(size_t size);
  static void operator delete(void* memory, size_t size);

  const std::string& typeName() const;
  int executionOrder() const { return order_; }
  uint64_t creationSequence() const { return sequence_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  friend class CallbackList;

  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, which it keeps for life
  const struct ComponentTypeInfo* type_ = nullptr;
  uint32_t callbackMask_ = 0;
  int order_ = 0;
  uint64_t sequence_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
  bool startQueued_ = false;
  bool pendingBatch_ = false;  // created inside an open lifecycle batch
  int listSlot_[kDispatchedCallbackCount] = {-1, -1, -1, -1};
};

// Compile-time mask of the dispatched callbacks T overrides.
template <class T>
constexpr uint32_t CallbackMaskOf() {
  uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kCallFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kCallUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kCallLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) mask |= kCallGui;
  return mask;
}

// Calls T's own callback without a virtual lookup: dispatch lists know each entry's type.
template <class T>
struct CallbackThunks {
  static void FixedUpdate(Component& c) { static_cast<T&>(c).T::FixedUpdate(); }
  static void Update(Component& c) { static_cast<T&>(c).T::Update(); }
  static void LateUpdate(Component& c) { static_cast<T&>(c).T::LateUpdate(); }
  static void OnGUI(Component& c) { static_cast<T&>(c).T::OnGUI(); }
};

}  // namespace engine

#include "platform/scene/game_object.h"
