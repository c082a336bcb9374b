#include "stage/pusher.h"

#include "platform/core/game_object.h"

namespace game {

void Pusher::Awake() { rb = GetComponent<engine::Rigidbody>(); }

void Pusher::Activate() {
  if (engine::Rigidbody* body = rb.Get()) body->SetKinematic(true);
  state = Status::Active;
}

void Pusher::Describe(engine::Fields<Pusher>& f) { f.Add("type", &Pusher::type); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Pusher);
ENGINE_ENUM(game::Pusher::Type, {{"Pusher", game::Pusher::Type::Pusher}, {"Blocker", game::Pusher::Type::Blocker}});
ENGINE_ENUM(game::Pusher::Status, {{"Active", game::Pusher::Status::Active}, {"Inactive", game::Pusher::Status::Inactive}});
