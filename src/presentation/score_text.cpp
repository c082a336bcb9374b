/*
 * Finds the Text on its own object and keeps the handle.
 */
#include "presentation/score_text.h"

#include "platform/ui/text.h"

namespace game {

void ScoreText::Start() { scoreText = GetComponent<engine::Text>(); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ScoreText);
