#include "stage/pusher.h"

#include "characters/model_controller.h"
#include "characters/team.h"
#include "platform/scene/game_object.h"

namespace game {

void Pusher::Awake() {
  rb = GetComponent<engine::Rigidbody>();
  modelController = GetComponent<ModelController>();
}

void Pusher::Activate() {
  // Pinned: from now on the human moves only with the push object it is a child of.
  if (engine::Rigidbody* body = rb.Get()) body->SetKinematic(true);
  state = Status::Active;
  if (ModelController* model = modelController.Get()) {
    model->movingToBridge = false;
    model->SetState(ModelController::State::Pushing);
  }
}


}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Pusher);
ENGINE_ENUM_NAMES(game::Pusher::Type, Pusher, Blocker);
ENGINE_ENUM_NAMES(game::Pusher::Status, Active, Inactive);
