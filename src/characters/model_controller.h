#pragma once
#include "platform/base/handle.h"
#include "platform/base/math/color.h"
#include "platform/data/fields.h"
#include "platform/scene/routine.h"
#include "stage/human_body.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class Leader;
class Team;

// The shared face of every little human: its animation state and the animator behind it,
// its team colour and outline, its end-of-match reaction, picking up free humans it runs
// into, the stress signal when the player bumps a closed bridge, and its removal with a
// crush or a shrink.
class ModelController : public HumanBody {
 public:
  // Below this speed a human on a floor stands; at or above it, it runs.
  static constexpr float kMovingSpeed = 0.1f;
  static constexpr float kShrinkSeconds = 0.15f;
  // A shrunk human's object goes this long after its shrink ends.
  static constexpr float kRemoveAfterShrinkSeconds = 2;
  static constexpr float kDeathSpriteSeconds = 2;

  engine::Handle<engine::Transform> movementCapsule;
  engine::Handle<Team> team;

  int teamId() const override;
  void SetState(State newState) override;
  void SetVisuals(engine::Color color, float outlineWidth, float seconds) override;
  void Jump() override;
  void SetLayerTo(int layer) override;
  engine::Routine Crush(float delay) override;
  void DestroyModel();

  // The player's own leader, running or climbing; never a follower.
  bool IsPlayerLeader() const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  ENGINE_FIELDS(movementCapsule, deathSprite);

 private:
  void ReactToEndOfMatch();
  void ShrinkAway();

  engine::Handle<Leader> leader;
  engine::Handle<engine::GameObject> deathSprite;
  engine::Handle<engine::Rigidbody> rb;
};

}  // namespace game
