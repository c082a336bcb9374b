/*
 * Makes scene objects in pooled blocks, attaches components to them and passes on changes of name,
 * tag, layer and active flag. Attach ties a component to its owner before any callback runs, then
 * queues it while a batch is open or else wakes it if the object is active. SetActive works out
 * the flags of the subtree first and runs the component callbacks after. Two counters shared by
 * all objects tell cached lookups that names, active flags or tags have changed.
 */
#include "platform/scene/game_object.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/base/block_pool.h"

#include "platform/scene/world.h"
#include "platform/scene/world_impl.h"

namespace engine {

namespace {
constexpr std::size_t kObjectsPerChunk = 256;
// Component lists kept from objects gone: a crowd's worth of humans' parts.
constexpr std::size_t kSpareComponentListsKept = 4096;

// Never destroyed: objects torn down at exit still give their blocks back.
BlockPool& ObjectPool() {
  static BlockPool* pool = new BlockPool(sizeof(GameObject), alignof(GameObject), kObjectsPerChunk);
  return *pool;
}

// Left undestroyed like the pool, because the destructor of an object torn down at exit still
// pushes its list here.
std::vector<std::vector<std::unique_ptr<Component>>>& SpareComponentLists() {
  static auto* lists = new std::vector<std::vector<std::unique_ptr<Component>>>();
  return *lists;
}
}  // namespace

void* GameObject::operator new(std::size_t size) {
  if (size != sizeof(GameObject)) return ::operator new(size);
  return ObjectPool().Take();
}

void GameObject::operator delete(void* block, std::size_t size) {
  // The destructor is virtual, so size is that of the object's real type, and this test sends the
  // block back to the allocator that operator new chose.
  if (size != sizeof(GameObject)) return ::operator delete(block);
  ObjectPool().Give(block);
}

GameObject::GameObject(std::string name, int scene) : name_(std::move(name)), scene_(scene) {
  auto& spare = SpareComponentLists();
  if (!spare.empty()) {
    components_ = std::move(spare.back());
    spare.pop_back();
  }
}

GameObject::~GameObject() {
  // Components go first to last, as the list's own destruction would take them.
  components_.clear();
  auto& spare = SpareComponentLists();
  // The list is already empty here; only its capacity is worth keeping, so a list that never grew
  // is let go.
  if (components_.capacity() > 0 && spare.size() < kSpareComponentListsKept) spare.push_back(std::move(components_));
}

namespace {
uint64_t& TagChangeCount() {
  static uint64_t count = 0;
  return count;
}
uint64_t& FindChangeCount() {
  static uint64_t count = 0;
  return count;
}
}  // namespace

void GameObject::SetName(std::string name) {
  // Setting the same name leaves the counter alone, so cached lookups stay good.
  if (name == name_) return;
  std::string oldName = std::exchange(name_, std::move(name));
  if (listedByName_) World::Current().Renamed(*this, oldName);
  NoteFindChange();
}

uint64_t GameObject::findChanges() { return FindChangeCount(); }
void GameObject::NoteFindChange() { ++FindChangeCount(); }

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  ++TagChangeCount();
}

uint64_t GameObject::tagChanges() { return TagChangeCount(); }

Component* GameObject::AddComponent(const ComponentTypeInfo& type) { return type.addTo(*this); }

Component* GameObject::Attach(std::unique_ptr<Component> component, const ComponentTypeInfo& type) {
  World::Impl& world = *World::Current().impl_;
  Component& c = *component;
  c.owner_ = this;
  c.transform_ = transform_;
  c.type_ = &type;
  c.callbackMask_ = type.callbackMask;
  c.order_ = ExecutionOrder::Of(type);
  c.sequence_ = ++world.componentSequence;
  // Listed before Awaken, so the component's own callbacks already find it on the object.
  components_.push_back(std::move(component));
  if (world.batchDepth > 0) {
    c.pendingBatch_ = true;
    world.batch.emplace_back(c);
    return &c;
  }
  if (activeInHierarchy_) {
    // Awaken may destroy the component, so a handle decides whether Enable may still touch it.
    Handle<Component> alive(c);
    world.Awaken(c);
    if (alive) world.Enable(c);
  }
  return &c;
}

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  for (const auto& c : components_) c->OnLayerChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || dying_) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

// Flags for the whole subtree first, callbacks after, so a callback sees a consistent tree.
void GameObject::RefreshActiveInHierarchy() {
  World::Impl& world = *World::Current().impl_;
  auto changedLease = world.objectHandleLists.Borrow();
  auto stackLease = world.objectLists.Borrow();
  std::vector<Handle<GameObject>>& changed = *changedLease;
  std::vector<GameObject*>& stack = *stackLease;
  stack.push_back(this);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    const Transform* parent = o->transform_->parent();
    const bool now = o->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // A flag that stays the same cannot alter anything below it, so the subtree is left out.
    // Switching on an object under an inactive parent ends here at once: activeSelf_ is true, but
    // now is still false.
    if (now == o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = now;
    NoteFindChange();
    changed.emplace_back(o);
    // Pushed last to first, so child 0 is popped first and callbacks run parent before child, in
    // sibling order.
    for (int i = o->childCount() - 1; i >= 0; --i) stack.push_back(&o->child(i));
  }
  for (auto& h : changed) {
    GameObject* o = h.Get();
    if (!o) continue;
    // Read again rather than remembered, since an earlier callback may have switched the object
    // back.
    if (o->activeInHierarchy_) {
      world.ActivateComponents(*o);
    } else {
      // Handles are copied out because Disable may add or destroy components while this loop runs.
      auto comps = world.componentHandleLists.Borrow();
      comps->assign(o->components_.size(), Handle<Component>());
      for (size_t i = 0; i < comps->size(); ++i) (*comps)[i] = o->components_[i].get();
      for (auto& c : *comps) {
        if (!c || o->activeInHierarchy_) continue;
        world.Disable(*c);
        world.routines.StopOwnedBy(c->instanceId());
      }
    }
  }
}

void GameObject::DontDestroyOnLoad() { transform_->root().gameObject().surviveLoads_ = true; }

// Asks the present root, so an object moved under another parent follows that root's flag.
bool GameObject::survivesSceneLoads() const { return transform_->root().gameObject().surviveLoads_; }

int GameObject::childCount() const { return transform_->childCount(); }
GameObject& GameObject::child(int index) const { return transform_->GetChild(index).gameObject(); }
GameObject* GameObject::parentObject() const {
  return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

}  // namespace engine
