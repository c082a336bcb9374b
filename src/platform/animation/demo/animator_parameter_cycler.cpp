/*
 * Plays a list of animator beats against a countdown. Each call takes the elapsed time off it and
 * applies whatever beats have fallen due, either as a cross-fade or through a parameter. The
 * position, the countdown and the finished flag persist between calls.
 */
#include "platform/animation/demo/animator_parameter_cycler.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/base/debug_log.h"
#include "platform/base/time.h"
#include "platform/scene/game_object.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AnimatorParameterCycler);

namespace {
// A beat held for no time at all would spin the loop below forever.
constexpr float kShortestBeat = 0.01f;
}  // namespace

void AnimatorParameterCycler::Update() { Advance(Time::deltaTime()); }

void AnimatorParameterCycler::Advance(float dt) {
  if (steps.empty() || finished_) return;
  if (!armed_) {
    armed_ = true;
    untilNext_ = std::max(0.0f, startDelay);
    // One before the first beat, because the loop steps forward before applying: firstStep 2 in a
    // list of 5 gives 1 here.
    current_ = std::clamp(firstStep, 0, static_cast<int>(steps.size()) - 1) - 1;
  }
  untilNext_ -= dt;
  while (untilNext_ <= 0) {
    int next = current_ + 1;
    if (next >= static_cast<int>(steps.size())) {
      if (!loop) {
        finished_ = true;
        return;
      }
      next = 0;
    }
    current_ = next;
    const AnimatorCycleStep& step = steps[static_cast<size_t>(current_)];
    if (Animator* animator = GetComponentInChildren<Animator>()) ApplyStep(*animator, step);
    // Added, not assigned, so overshoot comes off the next beat: at -0.5 a 2 second beat leaves
    // 1.5. A long frame may thus play several beats.
    untilNext_ += std::max(kShortestBeat, step.seconds);
  }
}

void AnimatorParameterCycler::ApplyStep(Animator& animator, const AnimatorCycleStep& step) {
  if (!step.state.empty()) {
    if (!animator.CrossFade(step.state, step.fade))
      Debug::LogWarning("AnimatorParameterCycler on " + gameObject().name() + ": no state \"" + step.state + "\"");
    return;
  }
  auto kind = animator.ParameterKind(step.parameter);
  if (!kind) {
    Debug::LogWarning("AnimatorParameterCycler on " + gameObject().name() + ": no parameter \"" + step.parameter +
                      "\"");
    return;
  }
  if (*kind == AnimatorParameterKind::Trigger) animator.SetTrigger(step.parameter);
  else animator.SetBool(step.parameter, step.value);
}

}  // namespace engine
