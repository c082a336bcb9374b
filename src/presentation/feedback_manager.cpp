/*
 * Start picks a picture, then either destroys the object, when the match is already over and the
 * player's team did not win it, or hands on to PopIn. PopIn's two tweens are chained by their
 * completion callbacks, the last of which destroys the object. A match lost while the sticker is
 * up cuts this short through the lost event.
 */
#include "presentation/feedback_manager.h"

#include "characters/team.h"
#include "match/match_state.h"
#include "platform/base/math/random.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace game {

void FeedbackManager::Start() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer && !feedbackSprites.empty())
    spriteRenderer->sprite =
        feedbackSprites[static_cast<size_t>(engine::Random::Shared().RangeExclusive(0, static_cast<int>(feedbackSprites.size())))];
  // Read before PopIn, whose first tween starts from zero and needs this scale as its target.
  startScale = transform().localScale();
  // A cheer has no place once the match is lost: it would stand under the failed panel.
  MatchState* match = MatchState::Find();
  if (match && match->isGameOver() && match->wonTeamID != Team::kPlayerId) {
    engine::World::Current().Destroy(gameObject());
    return;
  }
  if (match) match->GameLostEvent().Subscribe(*this, [this] { engine::World::Current().Destroy(gameObject()); });
  PopIn();
}

void FeedbackManager::PopIn() {
  engine::Tweens::Scale(transform(), startScale, kPopSeconds)
      .From(engine::Vector3::zero())
      .SetEase(engine::Ease::InOutBounce)
      .OnComplete([this] {
        engine::Tweens::Scale(transform(), 0.0f, kPopSeconds)
            .SetDelay(kHoldSeconds)
            .SetEase(engine::Ease::OutBounce)
            .OnComplete([this] { engine::World::Current().Destroy(gameObject()); });
      });
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::FeedbackManager);
