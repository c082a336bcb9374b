#pragma once
#include <vector>

#include "match/game_settings.h"
#include "platform/base/math/vector.h"
#include "platform/scene/component.h"

namespace game {

// One object placed by the level-object spawner.
struct ItemData {
  engine::Vector3 pos;
  int objectIndex = 0;  // index into the spawner's templates
  engine::Vector3 scale;
};

// The last spawn description the level-object spawner produced.
struct SpawnData {
  std::vector<ItemData> items;
  int zoneIndex = 0;
};

// Carries the tuning asset across every scene and publishes it in s, and remembers the
// last match set-up across scene loads. Placed in the boot scene so s is published before
// any other component of the game is created.
class Settings : public engine::Component {
 public:
  // The published tuning asset every reader uses; set by the first Settings that carries
  // one and never changed afterwards.
  static inline const GameSettings* s = nullptr;

  // The live instance; made on a new "Settings" object without a tuning asset (a holder of
  // the set-up memory only) when there is none.
  static Settings& Instance();

  engine::AssetRef<GameSettings> _settings;
  SpawnData previousSpawnData;
  bool shouldLoadPreviousSetup = false;
  int lastDifficulty = 0;

  // Tests start each case with nothing published.
  static void ForgetPublishedForTests() { s = nullptr; }

  void Awake() override;
  void OnDestroy() override;

  ENGINE_FIELDS(_settings);
  // A holder placed in a scene is there to publish the tuning asset every part reads.
  void CheckBuilt(engine::FieldReader& reader) const;
};

}  // namespace game
