#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"
#include "platform/scene/transform.h"

namespace engine {

// Places in the frame where subsystems outside the core plug in.
enum class FramePhase {
  Input,        // before anything else in the frame
  PhysicsStep,  // once per fixed step, right after the physics-step callbacks
  Tweens,       // after routines and delayed calls, before after-update callbacks
  Render,       // after after-update callbacks, before the GUI pass
  EndOfFrame,   // after end-of-frame waits, before deferred destroys and scene loads
};

// Loads the scene of a build index into the world; returns an error message on failure.
using SceneLoader = std::function<std::optional<std::string>(int buildIndex)>;

// The engine's own world: every scene object, the frame loop, time, routines, delayed calls
// and scene changes. There is one, reached as World::Current().
class World {
 public:
  static World& Current();

  // Scene objects ------------------------------------------------------------------------
  GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Deferred to the end of the frame (or after delaySeconds of game time).
  void Destroy(GameObject& object, float delaySeconds = 0);
  void Destroy(Component& component);
  // Gone at once for handles, searches and callbacks; memory is reclaimed at a safe point.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);

  std::vector<GameObject*> RootObjects() const;
  GameObject* Find(std::string_view name) const;  // active objects only
  // The first active object of each name, null where there is none.
  std::vector<GameObject*> Find(std::span<const std::string_view> names) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  size_t objectCount() const;

  // While a batch is open, new components get no callbacks; when the outermost batch
  // closes, they are created (Awake, OnEnable) in execution order, then scene order.
  // Scene loads and instantiation use it so references are in place before Awake.
  class LifecycleBatch {
   public:
    explicit LifecycleBatch(World& world);
    ~LifecycleBatch();
    LifecycleBatch(const LifecycleBatch&) = delete;

   private:
    World& world_;
  };

  // Frame loop ---------------------------------------------------------------------------
  void Tick(double realDeltaSeconds);
  void AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void ClearPhaseHooks();
  // Whether the frames are drawn: a renderer says so when it installs itself. Work that
  // only arranges what a frame shows can wait while nothing is drawn (headless runs).
  bool drawsFrames() const { return drawsFrames_; }
  void SetDrawsFrames(bool draws) { drawsFrames_ = draws; }

  // Scenes -------------------------------------------------------------------------------
  void SetSceneLoader(SceneLoader loader, int sceneCount);
  // The current scene is replaced at the end of the frame.
  void LoadScene(int buildIndex);
  void ReloadActiveScene() { LoadScene(activeScene_); }
  // Loads at once (start-up, tests). Returns the error, if any.
  std::optional<std::string> LoadSceneNow(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  int sceneCount() const { return sceneCount_; }
  Event& sceneLoaded() { return sceneLoaded_; }
  // A load that failed stops the run; the app reports it and exits.
  const std::optional<std::string>& fatalError() const { return fatalError_; }

  // Routines and delayed calls (Component forwards here) ---------------------------------
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);
  size_t runningRoutineCount() const;
  void Invoke(Component& owner, std::string name, float delay, float repeat, std::function<void()> call);
  void CancelInvoke(const Component& owner, std::optional<std::string_view> name);
  bool IsInvoking(const Component& owner, std::string_view name) const;

  // Everything gone, clocks at zero, hooks kept. For tests and restarts.
  void Reset();

  World();
  ~World();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int activeScene_ = -1;
  int sceneCount_ = 0;
  bool drawsFrames_ = false;
  Event sceneLoaded_;
  std::optional<std::string> fatalError_;

  std::vector<GameObject*> AllObjects() const;
  void DestroyTreesNow(const std::vector<GameObject*>& roots);
  // Ends a tree's objects and components; false when it was already going.
  bool RetireTree(GameObject& root);
  void SweepDeadObjects();
  // Walks the whole world after a frame and stops on a broken link: an object its handle
  // does not find, a component of another object, a child its parent does not list or a
  // root missing from the root list. Run in the sanitizer build only (RACE_VALIDATE_WORLD),
  // where every frame of every test and match goes through it.
  void ValidateAfterFrame() const;
  // Keeps the lists of objects by name, which lookups by name read, as an object is renamed.
  void Renamed(GameObject& object, const std::string& oldName);
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (GameObject* o : AllObjects()) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (GameObject* o : AllObjects()) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
  return found;
}

}  // namespace engine
