/*
 * Places the ring on the player's leader in LateUpdate and shows it only while the match is on and
 * that leader is active.
 */
#include "presentation/player_leader_ring.h"

#include "characters/leader.h"
#include "characters/team.h"
#include "match/match_state.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace game {

void PlayerLeaderRing::LateUpdate() {
  const MatchState& match = MatchState::Instance();
  const Team* team = match.playerTeam.Get();
  const bool shown = !match.isGameOver() && team && team->leader && team->leader->gameObject().activeInHierarchy();
  // Only the renderer is switched, not the object, so this update keeps running and can show the
  // ring again.
  if (auto* ring = GetComponent<engine::SpriteRenderer>()) ring->SetEnabled(shown);
  if (shown) transform().SetPosition(team->leader->transform().position() + engine::Vector3{0, lift, 0});
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PlayerLeaderRing);
