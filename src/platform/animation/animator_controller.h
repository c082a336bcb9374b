#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/base/json/json_fwd.h"

#include "platform/animation/animation_clip.h"
#include "platform/base/interned_name.h"

namespace engine {

enum class AnimatorParameterKind { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::Bool;
  InternedName id;  // of name
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
};

struct AnimatorCondition {
  int parameter = 0;
  bool value = true;  // for a trigger: set
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  // Fraction of the source clip that must have played (1 = once through); negative: none.
  float exitTime = -1;
  float fade = 0.1f;  // seconds of cross-fade
};

// States, parameters and transitions of an Animator, from a controller file:
// {"parameters": {"isRunning": "bool", "roll": "trigger"}, "entry": "Idle",
//  "states": [{"name": "Idle", "clip": "human_idle", "speed": 1}],
//  "transitions": [{"from": "Idle", "to": "Run", "when": {"isRunning": true}, "fade": 0.15},
//                  {"from": "*", "to": "Roll", "when": {"roll": true}},
//                  {"from": "Roll", "to": "Idle", "exitTime": 1}]}
// Clips are files of assets/animations/, named without the extension. Transitions are
// tried in file order, those from any state ("*") before the others.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int entry = 0;

  int ParameterIndex(std::string_view parameterName) const;
  int ParameterIndex(InternedName parameter) const;
  int StateIndex(std::string_view stateName) const;

  // loadClip turns a clip name into a clip, or null with error set.
  using ClipLoader = std::shared_ptr<const AnimationClip> (*)(const std::string& name, std::string& error);
  static std::shared_ptr<AnimatorController> FromJson(const engine::Json& data, const std::string& source,
                                                      ClipLoader loadClip, std::string& error);
};

}  // namespace engine
