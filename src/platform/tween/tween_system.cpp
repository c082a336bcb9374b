/*
 * Advances the tween pool once a frame from the world's frame loop, or by hand with given steps.
 * The runner is looked up on each call, so an emptied world just means no update and a count of 0.
 */
#include "platform/tween/tween_system.h"

#include "platform/base/time.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"

namespace engine {

void InstallTweens(World& world) {
  // Hooks outlive world resets, so one per world is enough for the whole run.
  static World* installedIn = nullptr;
  if (installedIn == &world) return;
  installedIn = &world;
  world.AddPhaseHook(FramePhase::Tweens, [] {
    TweenRunner* runner = TweenRunner::Find();
    // BeginFrame turns down a frame it has already seen, so a second hook cannot advance the
    // tweens twice.
    if (runner && runner->BeginFrame(Time::frameCount()))
      runner->manager().Update(Time::deltaTime(), Time::unscaledDeltaTime());
  });
}

void UpdateTweens(float gameDeltaSeconds, float realDeltaSeconds) {
  if (TweenRunner* runner = TweenRunner::Find()) runner->manager().Update(gameDeltaSeconds, realDeltaSeconds);
}

size_t ActiveTweenCount() {
  TweenRunner* runner = TweenRunner::Find();
  return runner ? runner->manager().activeCount() : 0;
}

}  // namespace engine
