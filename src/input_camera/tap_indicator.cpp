/*
 * Starts one tween that widens the mark and another that fades its sprite, then removes the object
 * when their time is up.
 */
#include "input_camera/tap_indicator.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace game {

void TapIndicator::Start() {
  // The mark spreads out and fades over its short life, then is gone.
  engine::Tweens::Scale(transform(), transform().localScale() * kSpreadScale, kLifetimeSeconds)
      .SetEase(engine::Ease::OutCubic);
  if (auto* mark = GetComponentInChildren<engine::SpriteRenderer>()) {
    engine::Handle<engine::SpriteRenderer> faded = mark;
    engine::Tweens::To(
        *mark, [faded] { return faded->color.a; }, [faded](float alpha) { faded->color.a = alpha; }, 0.0f,
        kLifetimeSeconds);
  }
  // Removal has its own timer, so a mark without a sprite renderer still goes after 0.6 seconds.
  Invoke("DestroySelf", kLifetimeSeconds, [this] { DestroySelf(); });
}

void TapIndicator::DestroySelf() { engine::World::Current().Destroy(gameObject()); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::TapIndicator);
