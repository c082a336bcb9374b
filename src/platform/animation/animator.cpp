/*
 * Runs a controller's state machine on one object. Advance starts over if the controller was
 * swapped, takes at most one transition, moves the playing and fading times on, then hands the
 * binding the current state, blended with the old pose while a cross-fade runs. The parameter
 * setters just store a value and clear settled_, so their effect shows at the next Advance.
 * CrossFade skips the transitions and goes straight to StartState.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/base/debug_log.h"
#include "platform/base/time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

void Animator::SetController(std::shared_ptr<const AnimatorController> value, std::string name) {
  controller = {std::move(name), std::move(value)};
}

// Starts over for a new controller or for none: parameters become false, the entry state plays
// from time 0 and a running fade is dropped. Values set for the old controller don't carry over.
void Animator::Ready() {
  const AnimatorController* wanted = controller.asset.get();
  ready_ = wanted;
  settled_ = false;
  values_.assign(wanted ? wanted->parameters.size() : 0, false);
  current_ = {wanted ? wanted->entry : -1, 0};
  fading_ = {};
  fadeFromSnapshot_ = false;
  fadeDuration_ = fadeElapsed_ = 0;
  if (!wanted) return;
  // Room for every clip of the controller now, so a state first played late in the match
  // (pushing, dancing) binds its curves without allocating.
  size_t curves = 0;
  for (const auto& state : wanted->states)
    if (state.clip) curves += state.clip->curves.size();
  binding_.Reserve(wanted->states.size(), curves);
}

int Animator::Parameter(InternedName parameter, AnimatorParameterKind kind) const {
  if (!ready_) return -1;
  int index = ready_->ParameterIndex(parameter);
  if (index < 0 || ready_->parameters[static_cast<size_t>(index)].kind != kind) {
    Debug::LogWarning("Animator on " + gameObject().name() + ": no " +
                      (kind == AnimatorParameterKind::Bool ? "bool" : "trigger") + " parameter \"" +
                      std::string(parameter.name()) + "\"");
    return -1;
  }
  return index;
}

void Animator::SetBool(InternedName parameter, bool value) {
  EnsureReady();
  int index = Parameter(parameter, AnimatorParameterKind::Bool);
  // Setting the value it already has leaves settled_ alone, so repeating the call each frame
  // doesn't bring back the search through the transitions.
  if (index < 0 || values_[static_cast<size_t>(index)] == value) return;
  values_[static_cast<size_t>(index)] = value;
  settled_ = false;
}

bool Animator::GetBool(InternedName parameter) const {
  if (!ready_) return false;
  int index = ready_->ParameterIndex(parameter);
  return index >= 0 && static_cast<size_t>(index) < values_.size() && values_[static_cast<size_t>(index)];
}

void Animator::SetTrigger(InternedName parameter) {
  EnsureReady();
  int index = Parameter(parameter, AnimatorParameterKind::Trigger);
  if (index < 0 || values_[static_cast<size_t>(index)]) return;
  values_[static_cast<size_t>(index)] = true;
  settled_ = false;
}

void Animator::ResetTrigger(InternedName parameter) {
  EnsureReady();
  int index = Parameter(parameter, AnimatorParameterKind::Trigger);
  if (index < 0 || !values_[static_cast<size_t>(index)]) return;
  values_[static_cast<size_t>(index)] = false;
  settled_ = false;
}

std::optional<AnimatorParameterKind> Animator::ParameterKind(std::string_view name) const {
  const AnimatorController* wanted = controller.asset.get();
  int index = wanted ? wanted->ParameterIndex(name) : -1;
  if (index < 0) return std::nullopt;
  return wanted->parameters[static_cast<size_t>(index)].kind;
}

bool Animator::CrossFade(std::string_view stateName, float fadeSeconds) {
  EnsureReady();
  int state = ready_ ? ready_->StateIndex(stateName) : -1;
  if (state < 0) return false;
  StartState(state, fadeSeconds);
  return true;
}

void Animator::StartState(int state, float fadeSeconds) {
  // Starting a state during a fade would leave three poses to blend. The mix of the first two is
  // snapshotted instead and stands in for the old side. Without a fade time nothing is blended, so
  // the snapshot is skipped.
  const bool interrupting = fading_.state >= 0;
  if (interrupting && fadeSeconds > 0) binding_.Snapshot();
  fadeFromSnapshot_ = interrupting;
  fading_ = current_;
  current_ = {state, 0};
  settled_ = false;
  fadeDuration_ = fadeSeconds;
  fadeElapsed_ = 0;
  // A cut: with fading_ empty, currentStateWeight gives 1 and Advance plays the new state alone.
  if (fadeDuration_ <= 0) {
    fading_ = {};
    fadeFromSnapshot_ = false;
  }
}

std::string_view Animator::currentStateName() const {
  if (!ready_ || current_.state < 0) return {};
  return ready_->states[static_cast<size_t>(current_.state)].name;
}

std::string_view Animator::fadingStateName() const {
  if (!ready_ || fading_.state < 0) return {};
  return ready_->states[static_cast<size_t>(fading_.state)].name;
}

float Animator::currentStateWeight() const {
  if (fading_.state < 0 || fadeDuration_ <= 0) return 1;
  return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

// Not wrapped, so it passes 1 on a looping clip: 0.9 seconds into a 0.6 second clip gives 1.5. A
// state without a clip counts as one second long.
float Animator::NormalizedTime(const Playing& playing) const {
  const auto& clip = ready_->states[static_cast<size_t>(playing.state)].clip;
  float length = clip ? clip->length : 1;
  return length > 0 ? playing.time / length : 1;
}

bool Animator::Matches(const AnimatorTransition& transition) const {
  if (transition.from >= 0 && transition.from != current_.state) return false;
  if (transition.exitTime >= 0 && NormalizedTime(current_) < transition.exitTime) return false;
  for (const auto& condition : transition.conditions)
    if (values_[static_cast<size_t>(condition.parameter)] != condition.value) return false;
  return true;
}

void Animator::TryTransitions() {
  if (settled_) return;
  bool waitsForExitTime = false;
  // The first match in list order wins, and FromJson puts the any-state transitions at the front,
  // so they go before the state's own.
  for (const auto& transition : ready_->transitions) {
    if ((transition.from < 0 || transition.from == current_.state) && transition.exitTime >= 0)
      waitsForExitTime = true;
    if (!Matches(transition)) continue;
    // An any-state transition back into the playing state would restart it every frame
    // while its condition holds; only triggers (used up at once) may do that.
    bool usesTrigger = false;
    for (const auto& condition : transition.conditions)
      usesTrigger = usesTrigger || ready_->parameters[static_cast<size_t>(condition.parameter)].kind ==
                                       AnimatorParameterKind::Trigger;
    if (transition.from < 0 && transition.to == current_.state && !usesTrigger) continue;
    // Triggers this transition waited for are used up; others that are set stay set for a later
    // one.
    for (const auto& condition : transition.conditions)
      if (ready_->parameters[static_cast<size_t>(condition.parameter)].kind == AnimatorParameterKind::Trigger)
        values_[static_cast<size_t>(condition.parameter)] = false;
    StartState(transition.to, transition.fade);
    return;
  }
  // An exit time comes true by time passing alone, with no parameter changed, so settling here
  // would leave the state stuck in place.
  settled_ = !waitsForExitTime;
}

void Animator::LateUpdate() { Advance(Time::deltaTime()); }

void Animator::Advance(float dt) {
  EnsureReady();
  if (!ready_ || current_.state < 0) return;
  // Comes before the times move: the exit test sees the time reached by the last step, and a state
  // started now already gets this step.
  TryTransitions();
  float step = dt * speed;
  current_.time += step * ready_->states[static_cast<size_t>(current_.state)].speed;
  if (fading_.state >= 0) {
    fading_.time += step * ready_->states[static_cast<size_t>(fading_.state)].speed;
    // Scaled by the animator's speed but not by the states' own: at speed 2 a fade of 0.2 seconds
    // is over in 0.1, and at speed 0 it stands still.
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fadeDuration_) {
      fading_ = {};
      fadeFromSnapshot_ = false;
    }
  }
  const PoseBinding::Layer playing{ready_->states[static_cast<size_t>(current_.state)].clip.get(), current_.time};
  // Fading: from the pose on screen or the fading state, to the current one.
  std::optional<PoseBinding::Layer> from;
  PoseBinding::Layer to;
  float toWeight = 0;
  if (fading_.state < 0) {
    // Without a fade the current state goes in as the from layer, and the empty to layer has
    // weight 0. In a fade that starts from the snapshot, from stays empty.
    from = playing;
  } else {
    if (!fadeFromSnapshot_)
      from = PoseBinding::Layer{ready_->states[static_cast<size_t>(fading_.state)].clip.get(), fading_.time};
    to = playing;
    toWeight = currentStateWeight();
  }
  // The controller owns the clips: it is kept until the pose is worked out.
  binding_.ApplyWhenRead(*this, from, to, toWeight, controller.asset);
}

// A pose handed over by Advance may still be waiting to be read; it is worked out here, before the
// binding goes away with this component.
void Animator::OnDestroy() { binding_.PoseNow(); }

}  // namespace engine
