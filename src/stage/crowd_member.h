#pragma once
#include "platform/scene/component.h"

namespace engine {
class CapsuleCollider;
}  // namespace engine

namespace game {

class Bridge;
class Floor;
class HumanBody;
class Tower;

// A human of a team's crowd as the stage's areas meet it. The areas own the dispatch: a
// tower's area and its foot, and a bridge's intake, each hand the human what happened to
// it, and it answers by its own state whether it goes (the follower, in characters, is one).
class CrowdMember : public engine::Component {
 public:
  // It walked into its team's tower area: it leaves for that wall, unless it is in one.
  virtual void EnterTowerArea(Tower& tower) = 0;
  // It reached a wall's foot: it stops there and gives the wall it walks to (null when it
  // walks to none), which then stacks it or throws it over.
  virtual Tower* ReachWallFoot() = 0;
  // It walked into a bridge's intake: whether it leaves its crowd for it, to push.
  virtual bool EnterBridgeIntake(Bridge& bridge) = 0;
  // Thrown over a full wall onto `onto`, it waits there for its leader.
  virtual void MoveToFloor(Floor& onto) = 0;

  virtual HumanBody* body() const = 0;
  // The capsule that keeps it among its crowd: a blocker's stays off every crowd.
  virtual engine::CapsuleCollider* crowdCapsule() const = 0;
};

}  // namespace game
