/*
 * Listens to the player team's match events and hides the tutorial line once there is nothing left
 * to teach. A floor reached while bridgeOpen_ is set counts as the bridge route; reaching the top
 * of a climb counts as the tower route.
 */
#include "presentation/tutorial_line.h"

#include "characters/team.h"
#include "match/match_events.h"
#include "match/match_state.h"
#include "platform/scene/game_object.h"
#include "platform/services/prefs/stored_settings.h"

namespace game {

namespace {
bool Learnt(const char* key) { return engine::StoredSettings::GetInt(key, 0) != 0; }
void Learn(const char* key) {
  if (!Learnt(key)) engine::StoredSettings::SetInt(key, 1);
}
}  // namespace

bool TutorialLine::Teaches(int level) const {
  // With lastTeachingLevel 4 and only one route learnt, level 4 still teaches and level 5 does
  // not.
  return level <= lastTeachingLevel && !(Learnt(kLearntTowerKey) && Learnt(kLearntBridgeKey));
}

void TutorialLine::Start() {
  MatchState::Instance().Events().Subscribe(*this, [this](const MatchEvent& event) { Heard(event); });
  ShowIfTeaching();
}

void TutorialLine::Heard(const MatchEvent& event) {
  if (event.team != Team::kPlayerId) return;
  switch (event.kind) {
    case MatchEventKind::BridgeOpened:
      bridgeOpen_ = true;
      break;
    case MatchEventKind::ClimbTopReached:
      Learn(kLearntTowerKey);
      // Cleared so that the next floor reached is not also credited to a bridge opened before the
      // climb.
      bridgeOpen_ = false;
      ShowIfTeaching();
      break;
    case MatchEventKind::FloorReached:
      if (bridgeOpen_) Learn(kLearntBridgeKey);
      bridgeOpen_ = false;
      ShowIfTeaching();
      break;
    default:
      break;
  }
}

void TutorialLine::ShowIfTeaching() {
  // Only hides the line; nothing here shows it again.
  if (engine::GameObject* shown = line.Get(); shown && !Teaches(MatchState::Instance().currentLevel))
    shown->SetActive(false);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::TutorialLine);
