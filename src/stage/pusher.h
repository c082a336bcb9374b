#pragma once
#include "platform/scene/component.h"
#include "platform/data/fields.h"
#include "platform/base/handle.h"
#include "platform/physics/rigidbody.h"

namespace game {

class HumanBody;
class RaceTeam;

// The pushing behaviour every human carries. A bridge activates it when one of its pushers
// reaches its place behind the push object: the human is pinned and takes its pushing pose.
class Pusher : public engine::Component {
 public:
  enum class Type { Pusher = 0, Blocker = 1 };
  enum class Status { Active = 0, Inactive = 1 };

  engine::Handle<RaceTeam> team;
  Type type = Type::Pusher;
  Status state = Status::Inactive;
  engine::Handle<engine::Rigidbody> rb;
  engine::Handle<HumanBody> body;

  void Activate();

  void Awake() override;

  ENGINE_FIELDS(team, type);
};

}  // namespace game
