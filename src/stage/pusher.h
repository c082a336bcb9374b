#pragma once
#include "platform/base/handle.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"

namespace game {

class HumanBody;

// The pushing behaviour every human carries. A bridge activates it when one of its pushers
// reaches its place behind the push object: the human is pinned and takes its pushing pose.
class Pusher : public engine::Component {
 public:
  enum class Status { Active = 0, Inactive = 1 };

  Status state = Status::Inactive;
  engine::Handle<engine::Rigidbody> rb;
  engine::Handle<HumanBody> body;

  void Activate();

  void Awake() override;
};

}  // namespace game
