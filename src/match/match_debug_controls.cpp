/*
 * Maps named debug actions and typed characters onto the same few match controls. Both routes end
 * in the Force methods or JumpLevel, which look up the live LevelManager on every call and do
 * nothing without one, so no hub is created as a side effect.
 */
#include "match/match_debug_controls.h"

#include <cctype>

#include "match/level_manager.h"
#include "match/stored_level.h"
#include "platform/data/fields.h"
#include "platform/input/input.h"
#include "platform/services/debug_actions.h"

namespace game {

namespace {
constexpr int kLevelStepForward = 1;
constexpr int kLevelStepBack = -1;
}  // namespace

void MatchDebugControls::Awake() {
  engine::DebugActions::On("win", *this, [this](std::string_view) { ForceWin(); });
  engine::DebugActions::On("lose", *this, [this](std::string_view) { ForceLoss(); });
  engine::DebugActions::On("draw", *this, [this](std::string_view) { ForceDraw(); });
  // A step of 0 keeps the level number and just reloads it.
  engine::DebugActions::On("reload_level", *this, [this](std::string_view) { JumpLevel(0); });
  engine::DebugActions::On("next_level", *this, [this](std::string_view) { JumpLevel(kLevelStepForward); });
  engine::DebugActions::On("previous_level", *this, [this](std::string_view) { JumpLevel(kLevelStepBack); });
}

void MatchDebugControls::Update() {
  for (const char typed : engine::Input::inputString()) RunKey(typed);
}

void MatchDebugControls::RunKey(char key) {
  // Lower-casing makes both cases of a letter work; the cast is needed because std::tolower is
  // undefined for negative char values other than EOF.
  switch (std::tolower(static_cast<unsigned char>(key))) {
    case 'w':
      ForceWin();
      break;
    case 'l':
      ForceLoss();
      break;
    case 'd':
      ForceDraw();
      break;
    case 'r':
      JumpLevel(0);
      break;
    case 'n':
      JumpLevel(kLevelStepForward);
      break;
    case 'p':
      JumpLevel(kLevelStepBack);
      break;
    default:
      break;
  }
}

void MatchDebugControls::ForceWin() {
  LevelManager* match = LevelManager::Find();
  if (!match || match->isGameOver()) return;
  // Set before the match is ended, because the LevelManager outcome handlers pass wonTeamID on in
  // the event they raise.
  match->wonTeamID = 0;
  match->WinGame();
}

void MatchDebugControls::ForceLoss() {
  LevelManager* match = LevelManager::Find();
  if (!match || match->isGameOver()) return;
  match->wonTeamID = kForcedWinnerOfLoss;
  match->LoseGame();
}

void MatchDebugControls::ForceDraw() {
  LevelManager* match = LevelManager::Find();
  if (!match || match->isGameOver()) return;
  match->DrawGame();
}

void MatchDebugControls::JumpLevel(int step) {
  // Unlike the forced outcomes, a jump also works once the match is over.
  LevelManager* match = LevelManager::Find();
  if (!match) return;
  // LoadDebugLevel stores and reloads whatever currentLevel holds, so the step has to be applied
  // first.
  match->currentLevel = SteppedLevel(match->currentLevel, step);
  match->LoadDebugLevel();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::MatchDebugControls);
