#pragma once
#include "platform/base/handle.h"
#include "platform/base/math/color.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace engine {
class Animator;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

// A little human's body as the stage handles it: a wall stacks it or throws it over, a
// bridge walks it to a pushing or a blocking place, rolls over with it, crushes it and
// pops it. The human model (characters) is one; the stage knows no more of it than this.
class HumanBody : public engine::Component {
 public:
  enum class State { Idle = 0, Moving = 1, Climbing = 2, Pushing = 3, Won = 4, Lost = 5 };

  State state = State::Idle;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  engine::Handle<engine::GameObject> crushParticles;
  // On its way to a bridge's push object: its speed then says nothing of its pose.
  bool movingToBridge = false;

  State GetState() const { return state; }
  // The id of the team it belongs to, -1 for none (a blocker).
  virtual int teamId() const = 0;
  virtual void SetState(State newState) = 0;
  virtual void SetVisuals(engine::Color color, float outlineWidth, float seconds) = 0;
  virtual void Jump() = 0;
  virtual void SetLayerTo(int layer) = 0;
  virtual engine::Routine Crush(float delay) = 0;

  ENGINE_BASE_FIELDS(state, animator, skinnedMeshRenderer, crushParticles, movingToBridge);
};

}  // namespace game
