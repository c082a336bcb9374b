#pragma once
#include <vector>

#include "match/settings.h"
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

// Lays out a level from a description (templates by index, each at a position with a
// scale) under one holder, replacing what it laid out before, and remembers the
// description in the run's set-up memory. An entry point for tools and designers.
class Spawner : public engine::Component {
 public:
  static constexpr const char* kHolderName = "Object Holder";
  static constexpr int kZoneIndex = 1;

  std::vector<engine::TemplateRef> spawnObjects;
  engine::Handle<engine::GameObject> objectHolder;

  void Spawn(const SpawnData& spawnData);
  // A description with nothing to lay out, whatever the level and difficulty.
  SpawnData GenerateNewSpawnData(int levelCount, int difficulty) const;
  // Removes every object laid out so far, at once.
  void Destroy();

  ENGINE_FIELDS(spawnObjects, objectHolder);
};

}  // namespace game
