/*
 * Looks up its animator at start and subscribes one handler to both the lost and the won event,
 * which switches three overlay objects off.
 */
#include "leftovers/tutorial_manager.h"

#include "match/match_state.h"
#include "platform/animation/animator.h"

namespace game {

namespace {
void Hide(const engine::Handle<engine::GameObject>& object) {
  // An object left unassigned is skipped, so a partly wired overlay still works.
  if (object) object->SetActive(false);
}
}  // namespace

void TutorialManager::Start() {
  animator = GetComponentInChildren<engine::Animator>(true);
  MatchState& match = MatchState::Instance();
  match.GameLostEvent().Subscribe(*this, [this] { OnGameEnded(); });
  match.GameWonEvent().Subscribe(*this, [this] { OnGameEnded(); });
}

void TutorialManager::OnGameEnded() {
  Hide(houseArrow);
  Hide(restaurantArrow);
  Hide(tutorialPopup);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::TutorialManager);
