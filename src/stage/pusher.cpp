#include "stage/pusher.h"

#include "platform/data/fields.h"
#include "platform/scene/game_object.h"
#include "stage/human_body.h"

namespace game {

void Pusher::Awake() {
  rb = GetComponent<engine::Rigidbody>();
  body = GetComponent<HumanBody>();
}

void Pusher::Activate() {
  // Pinned: from now on the human moves only with the push object it is a child of.
  if (engine::Rigidbody* pinned = rb.Get()) pinned->SetKinematic(true);
  state = Status::Active;
  if (HumanBody* model = body.Get()) {
    model->movingToBridge = false;
    model->SetState(HumanBody::State::Pushing);
  }
}


}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Pusher);
ENGINE_ENUM_NAMES(game::Pusher::Status, Active, Inactive);
