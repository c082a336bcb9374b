#pragma once
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace game {

// What a bot's leader hears when the player's leader runs into it: a collision with an
// object tagged "Player", made in the current world.
inline engine::Collision BumpFromThePlayer() {
  engine::GameObject& player = engine::World::Current().CreateObject("PlayerLeader");
  player.SetTag("Player");
  engine::Collision bump;
  bump.gameObject = &player;
  return bump;
}

}  // namespace game
