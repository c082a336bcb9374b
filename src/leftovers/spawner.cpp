/*
 * Rebuilds a set of objects from a description. A spawn makes sure the holder exists, empties it,
 * then instantiates the listed templates as its children, so clearing the holder's children is
 * enough to undo a layout. The description is stored in the shared Settings at the end.
 */
#include "leftovers/spawner.h"

#include <string>

#include "platform/base/debug_log.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/world.h"

namespace game {

void Spawner::Spawn(const SpawnData& spawnData) {
  if (!objectHolder) objectHolder = &engine::World::Current().CreateObject(kHolderName);
  Destroy();
  for (const ItemData& item : spawnData.items) {
    // An index that names no template is skipped rather than read out of bounds.
    if (item.objectIndex < 0 || item.objectIndex >= static_cast<int>(spawnObjects.size())) continue;
    engine::GameObject* made = engine::Instantiate(spawnObjects[static_cast<size_t>(item.objectIndex)],
                                                   &objectHolder->transform(), item.pos, engine::Quaternion());
    if (made) made->transform().SetLocalScale(item.scale);
  }
  engine::Debug::Log("Level spawn complete! (Object count: " + std::to_string(spawnData.items.size()) + ")");
  Settings::Instance().previousSpawnData = spawnData;
}

SpawnData Spawner::GenerateNewSpawnData(int, int) const { return SpawnData{{}, kZoneIndex}; }

void Spawner::Destroy() {
  if (!objectHolder) return;
  // Counts down because immediate destruction shrinks the child list: going up, removing child 0
  // would move child 1 into its place and skip it.
  for (int i = objectHolder->childCount() - 1; i >= 0; --i) engine::World::Current().DestroyImmediate(objectHolder->child(i));
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Spawner);
