/*
 * Keeps the level, state and outcome of the running match, and hands out the match itself, which
 * is the LevelManager. StartGame goes through SetState, which traces the change. An outcome is
 * only announced here: the win, lose and draw methods invoke their event and leave state as it is,
 * so the match is not over until something sets it to Ended.
 */
#include "match/match_state.h"

#include "match/level_manager.h"
#include "match/race_team.h"
#include "match/stored_level.h"
#include "match/team_ids.h"
#include "platform/base/trace.h"
#include "platform/data/fields.h"

namespace game {

const char* ToString(MatchState::LevelState state) {
  switch (state) {
    case MatchState::LevelState::Intro:
      return "Intro";
    case MatchState::LevelState::Playing:
      return "Playing";
    case MatchState::LevelState::LevelEnd:
      return "LevelEnd";
    case MatchState::LevelState::Ended:
      return "Ended";
  }
  return "?";
}

MatchState& MatchState::Instance() { return LevelManager::Instance(); }

MatchState* MatchState::Find() { return LevelManager::Find(); }

RaceTeam* MatchState::teamAt(int index) const {
  // The bounds test comes before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(teams.size())) return nullptr;
  // Read through the handle's id: the teams' own type lives above this folder.
  return dynamic_cast<RaceTeam*>(engine::Object::Resolve(teams[static_cast<size_t>(index)].id()));
}

int MatchState::GetLevel() {
  currentLevel = ReadStoredLevel();
  return currentLevel;
}

void MatchState::SetLevel(int level) { StoreLevel(level); }

void MatchState::StartGame() { SetState(LevelState::Playing); }

bool MatchState::ReachFinalFloor(int teamId) {
  if (isGameOver()) return false;
  // Set before the event is invoked, so its listeners can already read who won.
  wonTeamID = teamId;
  if (teamId == kPlayerTeamId)
    gameWon_.Invoke();
  else
    gameLost_.Invoke();
  return true;
}

void MatchState::WinGame() { gameWon_.Invoke(); }

void MatchState::LoseGame() { gameLost_.Invoke(); }

void MatchState::DrawGame() { gameDraw_.Invoke(); }

void MatchState::SetState(LevelState newState) {
  // Setting the current state again leaves no second trace event.
  if (state == newState || isGameOver()) return;
  state = newState;
  TraceState();
}

void MatchState::TraceState() const { engine::Trace::Event("match_state", {{"state", ToString(state)}}); }

}  // namespace game

ENGINE_ENUM_NAMES(game::MatchState::LevelState, Intro, Playing, LevelEnd, Ended);
