/*
 * Fills an end panel's line with a random text for its outcome and scales it up from zero on each
 * enable.
 */
#include "presentation/outcome_text.h"

#include "match/settings.h"
#include "platform/base/math/random.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

namespace game {

void OutcomeText::Awake() {
  // Read before OnEnable starts the tween from zero; a scale read during the pop would become the
  // new target.
  startScale = transform().localScale();
  if (!outcomeText) outcomeText = GetComponent<engine::Text>();
}

void OutcomeText::OnEnable() {
  if (Settings::s && outcomeText) {
    const auto& lines = didWin ? Settings::s->winOutcomeText : Settings::s->failOutcomeText;
    if (!lines.empty())
      outcomeText->text = lines[engine::Random::Shared().RangeExclusive(0, static_cast<int>(lines.size()))];
  }
  engine::Tweens::Scale(transform(), startScale, kPopInSeconds)
      .From(engine::Vector3::zero())
      .SetDelay(kPopInDelay)
      .SetEase(engine::Ease::OutBack);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::OutcomeText);
