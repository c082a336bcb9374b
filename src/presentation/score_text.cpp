#include "presentation/score_text.h"

#include "platform/ui/text.h"

namespace game {

void ScoreText::Start() { scoreText = GetComponent<engine::Text>(); }

void ScoreText::Describe(engine::Fields<ScoreText>& f) {
  f.Add("showHomeScoreOnly", &ScoreText::showHomeScoreOnly)
      .Add("showAwayScoreOnly", &ScoreText::showAwayScoreOnly)
      .Add("isPlayerColorBlue", &ScoreText::isPlayerColorBlue);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ScoreText);
