/*
 * Runs the life of scene objects and their components, from creation through the frame loop to
 * destruction and scene loads. A component goes through Awaken, Enable and RunStarts, and is
 * entered in the per-frame callback lists after its Start. Tick drives one frame in a fixed order
 * and leaves queued destroys and a requested scene load to its end. Destruction has three stages:
 * RetireTree runs the callbacks and retires the ids, SweepDeadObjects takes the dead off the
 * lists, and FreeGraveyard frees their memory. Until that last stage, pointers held further up the
 * call stack still point at real objects.
 */
#include "platform/scene/world.h"
#include "platform/scene/world_impl.h"

#include <algorithm>
#include <unordered_set>

#include "platform/base/clock.h"
#include "platform/base/debug_check.h"
#include "platform/base/debug_log.h"
#include "platform/base/trace.h"

namespace engine {
namespace {

// A long stall (a breakpoint, a hidden browser tab) must not turn into a burst of
// simulation: game time advances by at most this much in one frame.
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

// Lower execution order goes first; among equals, the component created earlier.
bool OrderedBefore(const Component* a, const Component* b) {
  if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
  return a->creationSequence() < b->creationSequence();
}

// Callers take these handles before running callbacks, so an item that an earlier callback
// destroyed reads empty instead of dangling.
template <class T>
void HandlesOf(const std::vector<T*>& items, std::vector<Handle<T>>& handles) {
  handles.assign(items.begin(), items.end());
}

}  // namespace

void World::Impl::RunHooks(FramePhase phase) {
  auto& list = hooks[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i]();
}

// Awake runs at most once. The flag is set before the call, so an Awake that leads back here does
// not run again. Components of an open batch are turned away until CloseBatch clears their pending
// flag.
void World::Impl::Awaken(Component& c) {
  if (c.awoken_ || c.pendingBatch_ || c.destroyed_) return;
  c.awoken_ = true;
  c.Awake();
}

// Needs a component that is awoken, enabled, out of any batch and on an active object; otherwise
// it does nothing. As with Awaken, the flag goes up before the callback so a nested call returns
// at once.
void World::Impl::Enable(Component& c) {
  if (c.live_ || !c.enabled_ || c.destroyed_ || c.pendingBatch_ || !c.awoken_) return;
  if (!c.owner_->activeInHierarchy()) return;
  c.live_ = true;
  Handle<Component> alive(c);
  c.OnEnable();
  // OnEnable may have destroyed or disabled this very component, so the handle is tested before
  // the component is read again.
  if (!alive || !c.live_) return;
  // A component that has not started gets no frame callbacks yet: RunStarts registers it after
  // Start. One that has started and is enabled again is registered right away.
  if (!c.started_) {
    if (!c.startQueued_) {
      // Keeps a component that is disabled and enabled again before RunStarts from being queued
      // twice.
      c.startQueued_ = true;
      startQueue.emplace_back(c);
    }
  } else {
    Register(c);
  }
}

// Leaves the dispatch lists before OnDisable runs. A component that is not live returns early, so
// OnDisable pairs with an earlier enable.
void World::Impl::Disable(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  Unregister(c);
  c.OnDisable();
}

void World::Impl::Register(Component& c) {
  // Bit k of the mask stands for list k: a mask of 5 (binary 101) enters the component in lists 0
  // and 2.
  for (int k = 0; k < kDispatchedCallbackCount; ++k)
    if (c.callbackMask_ & (1u << k)) lists[k].Add(c);
}

void World::Impl::Unregister(Component& c) {
  for (auto& list : lists) list.Remove(c);
}

// Works on a copy of the component list, since Awake and OnEnable may add or remove components.
// Activity is tested again for each one because a callback may switch the object off midway.
void World::Impl::ActivateComponents(GameObject& o) {
  auto comps = componentHandleLists.Borrow();
  for (auto& c : o.components_) comps->emplace_back(c.get());
  for (auto& h : *comps) {
    if (!h || !o.activeInHierarchy()) continue;
    Awaken(*h);
    if (h) Enable(*h);
  }
}

void World::Impl::RunStarts() {
  if (startQueue.empty()) return;
  auto queue = componentLists.Borrow();
  for (auto& h : startQueue)
    if (Component* c = h.Get()) queue->push_back(c);
  // Emptied before any Start runs, so a component that a Start enables is queued for the next call
  // instead of joining this one.
  startQueue.clear();
  // Creation sequences are unique, so the order is total: a plain sort keeps it as a
  // stable one would, without the buffer std::stable_sort takes each call.
  std::sort(queue->begin(), queue->end(), OrderedBefore);
  auto handles = componentHandleLists.Borrow();
  HandlesOf(*queue, *handles);
  for (auto& h : *handles) {
    Component* c = h.Get();
    if (!c) continue;
    // Cleared even if the component is skipped below: one that was disabled while waiting can then
    // be queued again when it is next enabled.
    c->startQueued_ = false;
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    c->Start();
    // Start may destroy or disable its own component; one that is no longer live stays out of the
    // lists.
    if (h && c->live_) Register(*c);
  }
}

// Wakes everything made during a batch in execution order. Each component gets Awake and OnEnable
// back to back before the next one's turn, and those on inactive objects are left unawoken.
void World::Impl::CloseBatch() {
  auto created = componentLists.Borrow();
  for (auto& h : batch)
    if (Component* c = h.Get()) created->push_back(c);
  // Emptied before the callbacks, so a batch that one of them opens collects only its own
  // components.
  batch.clear();
  std::sort(created->begin(), created->end(), OrderedBefore);
  auto handles = componentHandleLists.Borrow();
  HandlesOf(*created, *handles);
  // The whole batch is released before the first Awake, because Awaken and Enable refuse a
  // component still marked pending, even when another's Awake activates it.
  for (Component* c : *created) c->pendingBatch_ = false;
  for (auto& h : *handles) {
    if (!h || !h->owner_->activeInHierarchy()) continue;
    Awaken(*h);
    if (h) Enable(*h);
  }
}

void World::Impl::StepDelayedCalls() {
  auto& clock = detail::TheClock();
  // Sequences are unique: a plain sort is as stable, and takes no buffer.
  std::sort(delayed.begin(), delayed.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  // Calls added during this step land past this count and wait for the next step. Cancelling only
  // sets a flag, so the indices below stay put.
  const size_t count = delayed.size();
  for (size_t i = 0; i < count; ++i) {
    if (delayed[i].cancelled) continue;
    if (!Object::Resolve(delayed[i].owner)) {
      delayed[i].cancelled = true;
      continue;
    }
    if (clock.time < delayed[i].due) continue;
    // Copied out because the call may add others, and a growing vector would move the function
    // while it runs.
    auto call = delayed[i].call;
    // The next due time counts from the last one, not from now, so repeats do not drift. At most
    // one fires per step: due 1.0, repeat 0.5 and time 2.2 fire once now and leave 1.5 due for the
    // next step.
    if (delayed[i].repeat > 0)
      delayed[i].due += delayed[i].repeat;
    else
      delayed[i].cancelled = true;
    call();  // may add or cancel calls: index again afterwards
  }
  std::erase_if(delayed, [](const DelayedCall& d) { return d.cancelled; });
}

void World::Impl::FreeGraveyard() {
  // Destructors of dead things must not find themselves half-removed: move out first,
  // into lists kept for it so their room stays for the next frame's dead.
  freeingObjects.swap(deadObjects);
  freeingComponents.swap(deadComponents);
  freeingComponents.clear();
  freeingObjects.clear();
  // The cleared lists go back with their room, unless destructors added new dead meanwhile; those
  // then wait for the next call.
  if (deadComponents.empty()) deadComponents.swap(freeingComponents);
  if (deadObjects.empty()) deadObjects.swap(freeingObjects);
}

// Never destroyed: objects may still be alive at exit, and their teardown must not race
// the teardown of other process-wide state.
World& World::Current() {
  static World* world = new World();
  return *world;
}

World::World() : impl_(std::make_unique<Impl>()) {}
World::~World() = default;

// Scene objects ----------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, Transform* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), impl_->sceneCounter));
  GameObject& o = *object;
  // The object lives on the heap, so the reference above stays valid through this move and through
  // later growth of the list.
  impl_->objects.push_back(std::move(object));
  o.sequence_ = ++impl_->objectSequence;
  o.listedByName_ = true;
  // The newest object has the highest sequence, so appending keeps each name's list in creation
  // order, which Renamed relies on.
  impl_->byName[o.name_].push_back(&o);
  GameObject::NoteFindChange();
  auto* transform = new Transform();
  o.transform_ = transform;
  o.Attach(std::unique_ptr<Component>(transform), ComponentRegistry::Of<Transform>());
  // Each object begins as a root. A parent is then set with the local values kept, so the object
  // follows its parent's pose instead of holding its own world pose.
  impl_->roots.push_back(transform);
  if (parent) transform->SetParent(parent, false);
  return o;
}

void World::Destroy(GameObject& object, float delaySeconds) {
  // Marked pending at once only when there is no delay. Either way the object lives on until the
  // end of a Tick: queued at time 2.0 with a delay of 0.5, it goes in the first frame whose time
  // reaches 2.5.
  if (delaySeconds <= 0) object.destroyPending_ = true;
  impl_->destroyQueue.push_back({Handle<GameObject>(object), {}, Time::time() + std::max(0.0f, delaySeconds)});
}

void World::Destroy(Component& component) {
  impl_->destroyQueue.push_back({{}, Handle<Component>(component), Time::time()});
}

void World::DestroyImmediate(GameObject& root) {
  // An OnDestroy may call this again for another tree. The inner sweep then also moves this tree's
  // dying objects to the graveyard, which leaves their addresses unchanged.
  if (RetireTree(root)) SweepDeadObjects();
}

void World::DestroyTreesNow(const std::vector<GameObject*>& roots) {
  // A root that an earlier root's OnDestroy already destroyed is turned away by RetireTree, and
  // its memory is still there to be asked.
  for (GameObject* root : roots) RetireTree(*root);
  SweepDeadObjects();
}

// Returns whether it retired anything; a tree already dying or retired gives false. The caller
// must run SweepDeadObjects after a true result.
bool World::RetireTree(GameObject& root) {
  if (root.instanceId().index == 0 || root.dying_) return false;
  GameObject::NoteFindChange();
  // Lists of this call's own: an OnDestroy below may destroy another tree at once.
  auto subtreeLease = impl_->objectLists.Borrow();
  auto stackLease = impl_->objectLists.Borrow();
  std::vector<GameObject*>& subtree = *subtreeLease;
  std::vector<GameObject*>& stack = *stackLease;
  stack.push_back(&root);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // A branch already dying belongs to an outer call, which finishes it.
    if (o->dying_) continue;
    o->dying_ = true;
    o->destroyPending_ = true;
    subtree.push_back(o);
    if (o->listedByName_) impl_->namedDying.push_back(o);
    // Pushed last to first so they pop in sibling order. For A with children B and C, and D under
    // B, the subtree reads A, B, D, C.
    for (int i = o->transform_->childCount() - 1; i >= 0; --i) stack.push_back(&o->transform_->GetChild(i).gameObject());
  }
  // The whole tree is disabled before the first OnDestroy, so no component is torn down while
  // another in the tree still awaits its OnDisable.
  for (GameObject* o : subtree)
    for (auto& c : o->components_) {
      impl_->Disable(*c);
      impl_->routines.StopOwnedBy(c->instanceId());
      CancelInvoke(*c, std::nullopt);
    }
  // Walked backwards, so children go before their parents: C, D, B, A in the example above.
  // Components that never woke get no OnDestroy.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    for (auto& c : (*it)->components_) {
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  // Only the top link is cut; the dying transforms below keep their links to each other.
  root.transform_->DetachFromParent();
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      impl_->Unregister(*c);
      // Ids are retired after the last OnDestroy, so all the callbacks above ran while the tree
      // still had them.
      c->Retire();
    }
    o->transform_->RetirePlacementHandles();
    o->Retire();
  }
  return true;
}

// Dying objects and roots stay listed (and skipped) until here, so destroying many trees
// at once walks the object and root lists once rather than once per tree.
void World::SweepDeadObjects() {
  std::erase_if(impl_->roots, [](Transform* root) { return root->gameObject().dying_; });
  // Each name's list is cleared of its dying objects once, however many of them go. An
  // emptied list stays with its room: a template's names come back with its next instance.
  for (GameObject* o : impl_->namedDying) {
    // With two dying objects of one name, the first clears both from the list and the second is
    // skipped here. A listed object's name has an entry in the map, so the lookup below goes
    // untested.
    if (!o->listedByName_) continue;
    const auto list = impl_->byName.find(o->name_);
    std::erase_if(list->second, [](GameObject* named) {
      if (!named->dying_) return false;
      named->listedByName_ = false;
      return true;
    });
  }
  impl_->namedDying.clear();
  std::erase_if(impl_->objects, [&](std::unique_ptr<GameObject>& o) {
    if (!o->dying_) return false;
    // Moved, not freed: callers further up may still be inside one of these objects' methods.
    impl_->deadObjects.push_back(std::move(o));
    return true;
  });
}

// Expects the object to carry its new name already.
void World::Renamed(GameObject& object, const std::string& oldName) {
  if (const auto old = impl_->byName.find(oldName); old != impl_->byName.end()) {
    std::erase(old->second, &object);
    if (old->second.empty()) impl_->byName.erase(old);
  }
  std::vector<GameObject*>& list = impl_->byName[object.name_];
  // Inserted by sequence, not at the end, so Find still returns the oldest active match: among
  // sequences 3 and 8, a renamed object with sequence 5 goes between them.
  list.insert(std::upper_bound(list.begin(), list.end(), object.sequence_,
                               [](uint64_t sequence, const GameObject* named) { return sequence < named->sequence_; }),
              &object);
}

void World::DestroyImmediate(Component& component) {
  if (&component == component.owner_->transform_) {
    Debug::LogWarning("a transform cannot be removed from its object; destroy the object instead");
    return;
  }
  if (component.destroyed_ || component.instanceId().index == 0) return;
  impl_->Disable(component);
  impl_->routines.StopOwnedBy(component.instanceId());
  CancelInvoke(component, std::nullopt);
  // Set before OnDestroy, so destroying the same component from inside that callback returns at
  // once.
  component.destroyed_ = true;
  if (component.awoken_) component.OnDestroy();
  impl_->Unregister(component);
  component.Retire();
  auto& list = component.owner_->components_;
  // Searched only after the callbacks, which may have changed the list. The component moves to the
  // graveyard, so one that destroys itself can still return through its own methods.
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &component) {
      impl_->deadComponents.push_back(std::move(*it));
      list.erase(it);
      break;
    }
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> roots;
  for (Transform* t : impl_->roots)
    if (!t->gameObject().dying_) roots.push_back(&t->gameObject());
  return roots;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> all;
  all.reserve(impl_->objects.size());
  for (auto& o : impl_->objects)
    if (!o->dying_) all.push_back(o.get());
  return all;
}

// Skips inactive objects. Of several matches the one created first wins, since each list is in
// creation order.
GameObject* World::Find(std::string_view name) const {
  const auto list = impl_->byName.find(name);
  if (list == impl_->byName.end()) return nullptr;
  for (GameObject* o : list->second)
    if (!o->dying_ && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> World::Find(std::span<const std::string_view> names) const {
  std::vector<GameObject*> found;
  found.reserve(names.size());
  // One entry per name in the order given, null where nothing matched, so result i answers name i.
  for (const std::string_view name : names) found.push_back(Find(name));
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  // Tags have no index: this walks the objects in creation order and returns the first match.
  for (auto& o : impl_->objects)
    if (!o->dying_ && o->activeInHierarchy() && o->CompareTag(tag)) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (auto& o : impl_->objects)
    if (!o->dying_ && o->activeInHierarchy() && o->CompareTag(tag)) found.push_back(o.get());
  return found;
}

// Leaves out the dying still waiting for a sweep, which the list's own size would include.
size_t World::objectCount() const { return AllObjects().size(); }

World::LifecycleBatch::LifecycleBatch(World& world) : world_(world) { ++world_.impl_->batchDepth; }

World::LifecycleBatch::~LifecycleBatch() {
  // Batches nest, and only the outermost closes: depth 2 to 1 does nothing, 1 to 0 wakes the
  // components.
  if (--world_.impl_->batchDepth == 0) world_.impl_->CloseBatch();
}

// Frame loop -------------------------------------------------------------------------

void World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  impl_->hooks[static_cast<int>(phase)].push_back(std::move(hook));
}

// Reset keeps the hooks, so removing them takes a call of its own.
void World::ClearPhaseHooks() {
  for (auto& list : impl_->hooks) list.clear();
}

void World::Tick(double realDeltaSeconds) {
  auto& clock = detail::TheClock();
  auto& impl = *impl_;
  const float realDelta = static_cast<float>(std::max(0.0, realDeltaSeconds));
  ++clock.frameCount;
  clock.unscaledDeltaTime = realDelta;
  clock.unscaledTime += realDelta;
  // Unscaled time takes the full delta, game time the capped one: a 2 second stall at time scale
  // 0.5 adds 2 seconds unscaled but about 0.167 to game time.
  clock.deltaTime = std::min(realDelta, kMaximumDeltaTime) * clock.timeScale;
  clock.time += clock.deltaTime;

  impl.RunHooks(FramePhase::Input);
  impl.RunStarts();

  clock.inFixedStep = true;
  // Runs as many fixed steps as fit and carries the rest over: with a step of 0.02, fixed time
  // 1.00 and time 1.05, it steps to 1.02 and 1.04. The small tolerance keeps rounding from
  // delaying a step that falls right on the frame time.
  while (clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-7) {
    clock.fixedTime += clock.fixedDeltaTime;
    impl.lists[0].Dispatch();
    impl.RunHooks(FramePhase::PhysicsStep);
  }
  clock.inFixedStep = false;

  impl.lists[1].Dispatch();
  impl.routines.Step(false);
  impl.StepDelayedCalls();
  impl.RunHooks(FramePhase::Tweens);
  // Comes after routines, delayed calls and tweens but ahead of the render hooks, so what these
  // callbacks change is in place when those hooks run.
  impl.lists[2].Dispatch();
  impl.RunHooks(FramePhase::Render);
  impl.lists[3].Dispatch();
  impl.routines.Step(true);
  impl.RunHooks(FramePhase::EndOfFrame);

  std::vector<Impl::PendingDestroy>& due = impl.dueDestroys;
  due.clear();
  // Due entries are moved out before any is carried out, because an OnDestroy may queue more;
  // those wait for the next frame.
  std::erase_if(impl.destroyQueue, [&](Impl::PendingDestroy& d) {
    if (d.at > clock.time) return false;
    due.push_back(std::move(d));
    return true;
  });
  // The object and root lists are swept once for all of the frame's destroys, not once
  // for each: the dying are skipped by everything that walks them until then.
  bool retired = false;
  for (auto& d : due) {
    // RetireTree stands on the left so that the short circuit never skips it once an earlier tree
    // was retired.
    if (GameObject* o = d.object.Get()) retired = RetireTree(*o) || retired;
    if (Component* c = d.component.Get()) DestroyImmediate(*c);
  }
  if (retired) SweepDeadObjects();

  if (impl.pendingScene) {
    const int index = *impl.pendingScene;
    // Cleared before loading, so a load requested while this scene loads is kept for the next
    // frame.
    impl.pendingScene.reset();
    LoadSceneNow(index);
  }
  impl.FreeGraveyard();
#if RACE_VALIDATE_WORLD
  ValidateAfterFrame();
#endif
}

// Checks each link from both ends, parent to child and child to parent, so a half-finished move in
// the hierarchy shows up. The body is empty unless debug checks are compiled in.
void World::ValidateAfterFrame() const {
#if RACE_DEBUG_CHECKS
  const std::unordered_set<const Transform*> roots(impl_->roots.begin(), impl_->roots.end());
  for (const auto& owned : impl_->objects) {
    const GameObject* o = owned.get();
    ENGINE_DEBUG_CHECK(o, "the world lists no empty object");
    if (o->dying_) continue;
    ENGINE_DEBUG_CHECK(Object::Resolve(o->instanceId()) == o, "a live object is found by its handle");
    const Transform& t = *o->transform_;
    ENGINE_DEBUG_CHECK(&t.gameObject() == o, "an object's transform is its own");
    for (const auto& c : o->components())
      ENGINE_DEBUG_CHECK(c && &c->gameObject() == o, "an object's components belong to it");
    if (const Transform* parent = t.parent_) {
      ENGINE_DEBUG_CHECK(std::find(parent->children_.begin(), parent->children_.end(), &t) != parent->children_.end(),
                         "a parent lists each of its children");
    } else {
      ENGINE_DEBUG_CHECK(roots.contains(&t), "an object without a parent is on the root list");
    }
    for (const Transform* child : t.children_)
      ENGINE_DEBUG_CHECK(child && child->parent_ == &t, "a child's parent is the transform that lists it");
  }
#endif
}

// Scenes -----------------------------------------------------------------------------

void World::SetSceneLoader(SceneLoader loader, int sceneCount) {
  impl_->loader = std::move(loader);
  sceneCount_ = sceneCount;
}

// Only notes the request, which Tick carries out at the end of the frame; of several in one frame
// the last wins. With 3 scenes the valid indices are 0 to 2.
void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount_) {
    // The game cannot go where it was sent: the run stops instead of sitting in this scene.
    fatalError_ = "no scene with build index " + std::to_string(buildIndex) + " in the project settings (it lists " +
                  std::to_string(sceneCount_) + ")";
    return;
  }
  impl_->pendingScene = buildIndex;
}

std::optional<std::string> World::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount_ || !impl_->loader) {
    fatalError_ = "no scene with build index " + std::to_string(buildIndex);
    return fatalError_;
  }
  std::vector<GameObject*> leaving = RootObjects();
  // Only a root's own flag counts: its whole tree stays or goes with it.
  std::erase_if(leaving, [](GameObject* root) { return root->surviveLoads_; });
  DestroyTreesNow(leaving);
  // Queued destroys of objects that survive the load stay in force.
  for (auto& d : impl_->destroyQueue)
    if (d.object && d.object->dying_) d.object.Reset();
  activeScene_ = buildIndex;
  // Moves on before the loader runs, so the objects it creates carry the new scene's number.
  ++impl_->sceneCounter;
  if (auto error = impl_->loader(buildIndex)) {
    // The old scene is already gone by now, so a failed load leaves only the surviving objects and
    // whatever the loader made, and sceneLoaded_ is not raised.
    fatalError_ = error;
    return error;
  }
  Trace::Event("scene_load", {{"index", buildIndex}});
  sceneLoaded_.Invoke();
  return std::nullopt;
}

// Routines and delayed calls ---------------------------------------------------------

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  if (!owner.owner_->activeInHierarchy() || owner.destroyed_) {
    Debug::LogWarning("a routine was not started: its object '" + owner.name() + "' is inactive");
    // A refused routine gives id 0 and a warning, not an error.
    return 0;
  }
  return impl_->routines.Start(owner.instanceId(), std::move(routine));
}

void World::StopRoutine(RoutineId id) { impl_->routines.Stop(id); }
void World::StopRoutinesOf(const Component& owner) { impl_->routines.StopOwnedBy(owner.instanceId()); }
size_t World::runningRoutineCount() const { return impl_->routines.runningCount(); }

// A negative delay counts as none, and a repeat of zero or less means a single call. With no delay
// it fires at the next StepDelayedCalls, which may still be in this frame. The sequence keeps
// calls due at the same time in the order they were made.
void World::Invoke(Component& owner, std::string name, float delay, float repeat, std::function<void()> call) {
  impl_->delayed.push_back({owner.instanceId(), std::move(name), Time::time() + std::max(0.0f, delay), repeat,
                            impl_->delayedSequence++, std::move(call), false});
}

// Without a name, cancels all of the owner's calls. Entries are only flagged, as StepDelayedCalls
// may be walking the list by index.
void World::CancelInvoke(const Component& owner, std::optional<std::string_view> name) {
  for (auto& d : impl_->delayed)
    if (d.owner == owner.instanceId() && (!name || d.name == *name)) d.cancelled = true;
}

// A single call reads as no longer waiting while it runs, since it is flagged before being made; a
// repeating one still reads as waiting.
bool World::IsInvoking(const Component& owner, std::string_view name) const {
  for (auto& d : impl_->delayed)
    if (!d.cancelled && d.owner == owner.instanceId() && d.name == name) return true;
  return false;
}

void World::Reset() {
  impl_->pendingScene.reset();
  // Takes the roots marked to survive loads as well. It comes before the queues are cleared,
  // because the teardown callbacks may still add to them.
  DestroyTreesNow(RootObjects());
  impl_->destroyQueue.clear();
  impl_->startQueue.clear();
  impl_->batch.clear();
  impl_->batchDepth = 0;
  impl_->routines.StopAll();
  impl_->delayed.clear();
  for (auto& list : impl_->lists) list.Clear();
  impl_->FreeGraveyard();
  detail::TheClock() = detail::Clock{};
  activeScene_ = -1;
  fatalError_.reset();
  sceneLoaded_.Clear();
}

}  // namespace engine
