/*
 * Tints an avatar in its team's colour and keeps a rival's out of sight until the match search
 * begins. Awake subscribes FindPlayers only when the level plan has the team racing, so a team
 * left out stays hidden. FindPlayers reactivates the object and starts PopIn, which waits its
 * turn, shows the card and bounces both up from zero scale.
 */
#include "frontend/player_finder.h"

#include "characters/team.h"
#include "match/game_manager.h"
#include "match/level_plan.h"
#include "match/settings.h"
#include "platform/base/debug_log.h"
#include "platform/base/math/random.h"
#include "platform/base/trace.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/tween/tweens.h"

namespace game {

void PlayerFinder::Awake() {
  skinnedMesh = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  if (skinnedMesh && Settings::s && teamID >= 0 && teamID < static_cast<int>(Settings::s->teamColors.size()))
    skinnedMesh->material().SetColor(Settings::s->teamColors[static_cast<size_t>(teamID)]);
  // The player's avatar leaves here already tinted, before anything below can hide it.
  if (teamID == Team::kPlayerId) return;
  transform().SetLocalScale(engine::Vector3::zero());
  if (level_plan::TeamRacesAt(GameManager::Instance().currentLevel, teamID))
    GameManager::Instance().SearchEvent().Subscribe(*this, [this] { FindPlayers(); });
  ShowCard(false);
  gameObject().SetActive(false);
}

void PlayerFinder::FindPlayers() {
  engine::Debug::Log(kLogLine);
  gameObject().SetActive(true);
  // Team 1 comes first, within half a second; each later team two seconds after the one
  // before, so the three rivals of a full match are all in before the match loads.
  const float stagger = kStaggerPerTeam * static_cast<float>(teamID - level_plan::kFirstRival);
  // The zero scale from Awake keeps the active avatar unseen during this wait: team 3 gets 2 * 2 =
  // 4 seconds plus up to 0.5.
  StartRoutine(PopIn(engine::Random::Shared().Range(0, kLargestExtraWait) + stagger));
}

engine::Routine PlayerFinder::PopIn(float wait) {
  co_await engine::WaitForSeconds{wait};
  gameObject().SetActive(true);
  ShowCard(true);
  engine::Tweens::Scale(transform(), 1.0f, kPopInSeconds).From(0.0f).SetEase(engine::Ease::OutBounce);
  if (card) engine::Tweens::Scale(card->transform(), 1.0f, kPopInSeconds).From(0.0f).SetEase(engine::Ease::OutBounce);
  engine::Trace::Event("player_found", {{"team", teamID}});
}

void PlayerFinder::ShowCard(bool shown) {
  if (card) card->SetActive(shown);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PlayerFinder);
