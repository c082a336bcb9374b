#pragma once
// The world's private state, shared by the core's own sources only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/time.h"
#include "platform/base/vector_lender.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/world.h"

namespace engine {

inline constexpr int kFramePhaseCount = 5;

struct World::Impl {
  std::vector<std::unique_ptr<GameObject>> objects;  // creation order
  // The objects of each name in creation order, dying ones too until they are swept, so a
  // lookup by name reads the few objects of that name instead of every object.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName;
  uint64_t objectSequence = 0;
  std::vector<Transform*> roots;                     // sibling order of root objects
  CallbackList lists[kDispatchedCallbackCount] = {CallbackList(0), CallbackList(1), CallbackList(2),
                                                  CallbackList(3)};
  std::vector<Handle<Component>> startQueue;
  int batchDepth = 0;
  std::vector<Handle<Component>> batch;

  struct PendingDestroy {
    Handle<GameObject> object;
    Handle<Component> component;
    double at = 0;
  };
  std::vector<PendingDestroy> destroyQueue;
  // Room reused frame after frame for the destroys due this frame.
  std::vector<PendingDestroy> dueDestroys;
  // Objects listed by name that died since the last sweep, which takes them off their lists.
  std::vector<GameObject*> namedDying;
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  std::vector<std::unique_ptr<Component>> deadComponents;
  std::vector<std::unique_ptr<GameObject>> freeingObjects;
  std::vector<std::unique_ptr<Component>> freeingComponents;

  RoutineScheduler routines;

  // Room for the lists that walking, starting and destroying trees work in.
  VectorLender<GameObject*> objectLists;
  VectorLender<Handle<GameObject>> objectHandleLists;
  VectorLender<Component*> componentLists;
  VectorLender<Handle<Component>> componentHandleLists;

  struct DelayedCall {
    ObjectId owner;
    std::string name;
    double due = 0;
    float repeat = 0;
    uint64_t sequence = 0;
    std::function<void()> call;
    bool cancelled = false;
  };
  std::vector<DelayedCall> delayed;
  uint64_t delayedSequence = 0;

  std::vector<std::function<void()>> hooks[kFramePhaseCount];
  SceneLoader loader;
  std::optional<int> pendingScene;
  uint64_t componentSequence = 0;
  int sceneCounter = 0;

  void RunHooks(FramePhase phase);
  void Awaken(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void Register(Component& c);
  void Unregister(Component& c);
  void ActivateComponents(GameObject& o);
  void RunStarts();
  void CloseBatch();
  void StepDelayedCalls();
  void FreeGraveyard();
};

}  // namespace engine
