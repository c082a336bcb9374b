/*
 * Turns match events, drum bumps and overtaking rivals into calls on the sound manager and haptic
 * taps. Start has to run first, since Update does nothing until subscribed_ is set. Events and
 * bumps arrive through the two callbacks, while overtakes are polled: Update measures the racing
 * rivals' leads and hands them to the OvertakeWatch. Due is the shared gate that spaces out
 * repeated sounds.
 */
#include "presentation/match_feedback.h"

#include "characters/leader.h"
#include "characters/team.h"
#include "match/match_state.h"
#include "platform/base/time.h"
#include "platform/haptics/haptics.h"
#include "presentation/sound_manager.h"

namespace game {

void MatchFeedback::Start() {
  // A zeroed entry would count as a sound at game time 0: with an interval of 0.1, an event at
  // 0.05 would be dropped.
  lastPlayed_.fill(kLongAgo);
  overtakes_.emplace(overtakeMargin);
  MatchState* match = MatchState::Find();
  if (!match) return;
  match->Events().Subscribe(*this, [this](const MatchEvent& event) { OnMatchEvent(event); });
  match->StressEvent().Subscribe(*this, [this] { OnBump(); });
  subscribed_ = true;
}

bool MatchFeedback::Due(double& lastTime, float interval) const {
  const double now = engine::Time::time();
  if (now - lastTime < interval) return false;
  lastTime = now;
  return true;
}

void MatchFeedback::OnMatchEvent(const MatchEvent& event) {
  if (event.team != Team::kPlayerId) return;
  SoundManager* sound = SoundManager::Instance();
  double& last = lastPlayed_[static_cast<int>(event.kind)];
  switch (event.kind) {
    case MatchEventKind::BlockerCrushed:
      if (sound) sound->Crush();
      break;
    case MatchEventKind::PusherJoined:
      if (sound && Due(last, repeatSeconds)) sound->PusherJoin();
      break;
    case MatchEventKind::ThrownUp:
      if (sound && Due(last, repeatSeconds)) sound->ThrowUp();
      break;
    case MatchEventKind::ClimbStarted:
      if (sound) sound->ClimbStart();
      break;
    case MatchEventKind::ClimbTopReached:
      if (sound) sound->ClimbTop();
      engine::Haptics::Medium();
      break;
    case MatchEventKind::ClimbBackAtFoot:
      if (sound) sound->ClimbBack();
      break;
    case MatchEventKind::FloorReached:
      if (sound) sound->Arrive();
      engine::Haptics::Medium();
      break;
    // Only the tap: the sound manager plays the gate clip from this same event.
    case MatchEventKind::BridgeOpened:
      engine::Haptics::Medium();
      break;
    // The sound manager plays these itself.
    case MatchEventKind::DrumRolling:
    case MatchEventKind::HumanStacked:
    case MatchEventKind::FollowerJoined:
    case MatchEventKind::FreeHumansSpawned:
    case MatchEventKind::LeaderRunning:
    case MatchEventKind::LeaderStopped:
    case MatchEventKind::CountdownTick:
    case MatchEventKind::CountdownGo:
    case MatchEventKind::MatchWon:
    case MatchEventKind::MatchLost:
      break;
  }
}

void MatchFeedback::OnBump() {
  if (!Due(lastBump_, bumpSeconds)) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->Bump();
}

// Progress is the leaders' place along the stage, which runs along +z floor after floor.
void MatchFeedback::Update() {
  MatchState* match = subscribed_ ? MatchState::Find() : nullptr;
  if (!match || match->state != MatchState::LevelState::Playing) return;
  const Team* player = match->playerTeam.Get();
  const Leader* playerLeader = player ? player->leader.Get() : nullptr;
  if (!playerLeader) return;
  const float playerZ = playerLeader->transform().position().z;
  // Emptied each frame, so a team that stopped racing gives none rather than its last lead.
  leads_.assign(match->teams.size(), std::nullopt);
  for (size_t id = 0; id < match->teams.size(); ++id) {
    const Team* rival = match->teams[id].Get();
    if (!rival || rival == player || !rival->isActiveAndEnabled()) continue;
    if (const Leader* leader = rival->leader.Get()) leads_[id] = leader->transform().position().z - playerZ;
  }
  // Passed comes first so that standings stay current even in the quiet time; a pass within it is
  // dropped, not sounded later.
  if (overtakes_->Passed(leads_) && Due(lastOvertaken_, overtakenSeconds))
    if (SoundManager* sound = SoundManager::Instance()) sound->Overtaken();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::MatchFeedback);
