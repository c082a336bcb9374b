#pragma once
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class GameObject;
}

namespace game {

// A team as every folder may know it: its id, and its leader and its crowd as scene
// objects (a bridge's gate lets them through). The characters' Team is one; MatchState
// finds it by id (teamAt).
class RaceTeam : public engine::Component {
 public:
  int id = 0;

  virtual engine::GameObject* leaderObject() const = 0;
  // The humans running after its leader, by place in its crowd; null for one gone.
  virtual int crowdSize() const = 0;
  virtual engine::GameObject* crowdObject(int index) const = 0;

  ENGINE_BASE_FIELDS(id);
};

}  // namespace game
