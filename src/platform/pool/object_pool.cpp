/*
 * Keeps switched-off objects in one list shared by the whole program and hands them out again by
 * name. The list holds handles, and Return, Take and keptCount first drop those whose object has
 * gone.
 */
#include "platform/pool/object_pool.h"

#include <algorithm>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/game_object.h"

namespace engine {
namespace {

std::vector<Handle<GameObject>>& kept() {
  static std::vector<Handle<GameObject>> objects;
  return objects;
}

void DropDead() {
  auto& all = kept();
  all.erase(std::remove_if(all.begin(), all.end(), [](const Handle<GameObject>& h) { return !h; }), all.end());
}

}  // namespace

void ObjectPool::Return(GameObject& object) {
  DropDead();
  if (object.isBeingDestroyed()) return;
  object.SetActive(false);
  // Returning an object twice must not list it twice, or two callers of Take could receive the
  // same one.
  if (std::none_of(kept().begin(), kept().end(), [&](const Handle<GameObject>& h) { return h.Get() == &object; }))
    kept().emplace_back(object);
}

GameObject* ObjectPool::Take(std::string_view name) {
  DropDead();
  auto& all = kept();
  for (auto it = all.begin(); it != all.end(); ++it) {
    // Not null, because DropDead has just run. Returned objects join at the back, so the longest
    // kept one of that name is found first.
    GameObject* object = it->Get();
    if (object->name() != name) continue;
    // Taken off the list before it is switched on, so code run by the activation cannot take it
    // again.
    all.erase(it);
    object->SetActive(true);
    return object;
  }
  return nullptr;
}

int ObjectPool::keptCount() {
  DropDead();
  return static_cast<int>(kept().size());
}

void ObjectPool::Clear() { kept().clear(); }

}  // namespace engine
