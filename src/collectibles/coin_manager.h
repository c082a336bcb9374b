#pragma once
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {
class Camera;
}

namespace game {

// Rewards the player with coins on the screen interface: coin icons appear where a point
// of the world is on screen, scatter, fly to the coin counter and are counted as they
// arrive; reaching the target raises an event, once. Lives on a rectangle of the HUD.
class CoinManager : public engine::Component {
 public:
  static constexpr int kStartTarget = 5;
  static constexpr float kIconScale = 3;
  static constexpr float kScatterDistance = 150;
  static constexpr float kScatterSeconds = 0.2f;
  static constexpr float kPauseSeconds = 0.5f;
  static constexpr float kShortestFlight = 0.4f;
  static constexpr float kLongestFlight = 0.7f;

  // The live instance; made on a new "CoinManager" object when there is none.
  static CoinManager& Instance();

  int targetCoins = kStartTarget;
  int currentCoins = 0;

  engine::Event& CoinTargetReached() { return coinTargetReached_; }

  void GenerateCoins(engine::Vector3 worldPosition, int amount);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CountCoin();
  // Where the counter is, in this rectangle's units from its centre.
  engine::Vector2 DestinationInOwnUnits() const;

  engine::Handle<engine::GameObject> coinPrefab;
  engine::Handle<engine::Transform> coinUIDestination;
  bool coinTargetReached = false;
  engine::Handle<engine::Camera> cam;
  engine::Event coinTargetReached_;

 public:
  ENGINE_FIELDS(coinPrefab, coinUIDestination);
};

// Marks a coin icon.
class Coin : public engine::Component {};

// Marks an upgrade pick-up.
class UpgradePickup : public engine::Component {};

}  // namespace game
