#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_assets.h"
#include "platform/animation/pose_binding.h"
#include "platform/base/interned_name.h"
#include "platform/scene/component.h"

namespace engine {

// Plays the states of a controller on its object's model (the skinned renderer on it or
// its children) or child transforms, moving between states when the transitions'
// conditions on its parameters hold, with a cross-fade. A trigger stays set until a
// transition uses it. Speed scales all playing time; 0 freezes the pose.
class Animator : public Component {
 public:
  ControllerField controller;
  float speed = 1;

  ENGINE_FIELDS(controller, speed);

  void SetController(std::shared_ptr<const AnimatorController> value, std::string name = {});

  // By interned name, for code that sets parameters as often as humans change state.
  void SetBool(InternedName parameter, bool value);
  bool GetBool(InternedName parameter) const;
  void SetTrigger(InternedName parameter);
  void ResetTrigger(InternedName parameter);
  void SetBool(std::string_view name, bool value) { SetBool(InternedName::Of(name), value); }
  bool GetBool(std::string_view name) const { return GetBool(InternedName::Of(name)); }
  void SetTrigger(std::string_view name) { SetTrigger(InternedName::Of(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(InternedName::Of(name)); }
  bool IsTriggerSet(std::string_view name) const { return GetBool(name); }
  void SetSpeed(float value) { speed = value; }
  // The kind of the controller's parameter of that name; empty when there is none.
  std::optional<AnimatorParameterKind> ParameterKind(std::string_view name) const;

  // Cross-fades into the named state from its start, whatever the transitions say (demos,
  // cut-scenes); false and nothing changes when there is no such state.
  bool CrossFade(std::string_view stateName, float fadeSeconds);

  // Name of the state playing (the one faded into during a cross-fade); empty with no
  // controller.
  std::string_view currentStateName() const;
  // The state being faded out, empty when no cross-fade is running.
  std::string_view fadingStateName() const;
  // Weight of the current state while fading in: 0 at the start, 1 when done.
  float currentStateWeight() const;
  // Seconds the current state has played (times its speed and the animator speed).
  float currentStateTime() const { return current_.time; }

  void LateUpdate() override;
  // The model keeps the last pose this animator gave it.
  void OnDestroy() override;
  // Steps by dt seconds and poses the model (its bones when their pose is next read);
  // LateUpdate calls it with the frame time.
  void Advance(float dt);

 private:
  struct Playing {
    int state = -1;
    float time = 0;
  };

  // Inline: every animator asks every frame, and the controller seldom changes.
  void EnsureReady() {
    if (ready_ != controller.asset.get()) Ready();
  }
  void Ready();
  int Parameter(InternedName parameter, AnimatorParameterKind kind) const;
  bool Matches(const AnimatorTransition& transition) const;
  void TryTransitions();
  void StartState(int state, float fadeSeconds);
  float NormalizedTime(const Playing& playing) const;

  const AnimatorController* ready_ = nullptr;
  std::vector<bool> values_;
  Playing current_;
  Playing fading_;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  // The running fade was cut short: the new one starts from the pose on screen.
  bool fadeFromSnapshot_ = false;
  // The last look at the transitions found none to take, none of those it looked at waits
  // for an exit time, and neither the state nor a parameter changed since: none can match
  // until one does. A crowd of humans sits in one state most frames.
  bool settled_ = false;
  PoseBinding binding_;
};

}  // namespace engine
