#pragma once
#include <string>
#include <vector>

#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

class Animator;

// One beat of a cycle: set a bool to value or fire a trigger (whichever the parameter
// is), or cross-fade straight into a state; then hold for seconds before the next beat.
struct AnimatorCycleStep {
  std::string parameter;
  bool value = true;
  std::string state;  // when set, cross-fades here instead of touching a parameter
  float fade = 0.2f;
  float seconds = 2;

  ENGINE_FIELDS(parameter, value, state, fade, seconds);
};

// Drives the Animator on its object or children through a list of beats, over and over:
// showcases and model reviews see every clip and transition without game code.
class AnimatorParameterCycler : public Component {
 public:
  std::vector<AnimatorCycleStep> steps;
  float startDelay = 0;  // seconds before the first beat, so a crowd does not move in step
  int firstStep = 0;     // where in the list a looping cycle starts, so neighbours differ
  bool loop = true;

  ENGINE_FIELDS(steps, startDelay, firstStep, loop);

  // Index of the beat applied last; -1 before the first.
  int currentStep() const { return current_; }

  void Update() override;
  // Moves the cycle on by dt seconds; Update calls it with the frame time.
  void Advance(float dt);

 private:
  void ApplyStep(Animator& animator, const AnimatorCycleStep& step);

  int current_ = -1;
  float untilNext_ = 0;
  bool armed_ = false;
  bool finished_ = false;
};

}  // namespace engine
