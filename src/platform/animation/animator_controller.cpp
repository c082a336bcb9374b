/*
 * Finds parameters and states by name and builds a controller from its JSON. FromJson reads the
 * parameters, then the states with their clips, then the entry and the transitions, because the
 * later parts name the earlier ones and are stored as indices into them. The first mistake ends
 * the build with null and an error that gives the source and the place, so the transitions of a
 * returned controller hold valid indices.
 */
#include "platform/animation/animator_controller.h"

#include "platform/base/json/json.h"

namespace engine {

int AnimatorController::ParameterIndex(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// Compares interned ids instead of text, for setters that are called often. FromJson makes each id
// from the parameter's own name, so both lookups find the same entry.
int AnimatorController::ParameterIndex(InternedName parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].id == parameter) return static_cast<int>(i);
  return -1;
}

int AnimatorController::StateIndex(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const engine::Json& data,
                                                                 const std::string& source, ClipLoader loadClip,
                                                                 std::string& error) {
  auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<AnimatorController> {
    error = source + ": " + where + ": " + what;
    return nullptr;
  };
  if (!data.is_object()) return fail("(top)", "a controller is an object with parameters, states and transitions");
  auto controller = std::make_shared<AnimatorController>();
  controller->name = source;
  if (data.contains("parameters")) {
    if (!data["parameters"].is_object()) return fail("parameters", "expected an object of name to \"bool\" or \"trigger\"");
    for (const auto& [name, kind] : data["parameters"].items()) {
      if (kind == "bool") controller->parameters.push_back({name, AnimatorParameterKind::Bool, InternedName::Of(name)});
      else if (kind == "trigger")
        controller->parameters.push_back({name, AnimatorParameterKind::Trigger, InternedName::Of(name)});
      else return fail("parameters." + name, "expected \"bool\" or \"trigger\"");
    }
  }
  if (!data.contains("states") || !data["states"].is_array() || data["states"].empty())
    return fail("states", "expected a list of at least one state");
  const auto& states = data["states"];
  for (size_t i = 0; i < states.size(); ++i) {
    const std::string where = "states[" + std::to_string(i) + "]";
    const auto& in = states[i];
    if (!in.is_object() || !in.contains("name") || !in["name"].is_string()) return fail(where, "a state needs a name");
    AnimatorState state;
    state.name = in["name"].get<std::string>();
    // States are looked up by name and the first match is taken, so a second one of that name
    // could not be reached. This state isn't in the list yet and can't match itself.
    if (controller->StateIndex(state.name) >= 0) return fail(where, "a second state named \"" + state.name + "\"");
    // A state may go without a clip: the pointer stays null, and exit times then count in seconds,
    // as Animator takes its length as 1.
    if (in.contains("clip")) {
      if (!in["clip"].is_string()) return fail(where + ".clip", "expected a clip name");
      std::string clipError;
      state.clip = loadClip(in["clip"].get<std::string>(), clipError);
      // The loader's message is kept and the place put before it, such as "states[2].clip".
      if (!state.clip) return fail(where + ".clip", clipError);
    }
    if (in.contains("speed")) {
      if (!in["speed"].is_number()) return fail(where + ".speed", "expected a number");
      state.speed = in["speed"].get<float>();
    }
    controller->states.push_back(std::move(state));
  }
  if (data.contains("entry")) {
    // A value that isn't a string becomes -1 as well, so one check covers a wrong type and an
    // unknown name.
    controller->entry = data["entry"].is_string() ? controller->StateIndex(data["entry"].get<std::string>()) : -1;
    if (controller->entry < 0) return fail("entry", "expected the name of a state");
  }
  if (data.contains("transitions")) {
    if (!data["transitions"].is_array()) return fail("transitions", "expected a list");
    // Sorted into two lists because Animator takes the first transition that matches and any-state
    // ones must come first. A file order of idle to run, * to fall, idle to jump ends up as * to
    // fall, idle to run, idle to jump.
    std::vector<AnimatorTransition> fromAny, fromState;
    const auto& transitions = data["transitions"];
    for (size_t i = 0; i < transitions.size(); ++i) {
      const std::string where = "transitions[" + std::to_string(i) + "]";
      const auto& in = transitions[i];
      if (!in.is_object()) return fail(where, "expected an object");
      AnimatorTransition transition;
      if (in.contains("from") && !in["from"].is_string()) return fail(where + ".from", "expected a state name or \"*\"");
      // Leaving out "from" means the same as "*": the transition can start in any state.
      const std::string from = in.value("from", std::string("*"));
      if (from != "*") {
        transition.from = controller->StateIndex(from);
        if (transition.from < 0) return fail(where + ".from", "no state named \"" + from + "\"");
      }
      if (!in.contains("to") || !in["to"].is_string()) return fail(where + ".to", "expected a state name");
      transition.to = controller->StateIndex(in["to"].get<std::string>());
      if (transition.to < 0) return fail(where + ".to", "no state named \"" + in["to"].get<std::string>() + "\"");
      if (in.contains("when")) {
        if (!in["when"].is_object()) return fail(where + ".when", "expected an object of parameter to true or false");
        for (const auto& [name, value] : in["when"].items()) {
          // Animator::Matches indexes its values with this number without a check, so an unknown
          // name has to stop the build here.
          int parameter = controller->ParameterIndex(name);
          if (parameter < 0) return fail(where + ".when." + name, "no such parameter");
          if (!value.is_boolean()) return fail(where + ".when." + name, "expected true or false");
          // A trigger is false at rest and goes back to false when used, so a wait for false would
          // hold nearly all the time and use nothing up.
          if (controller->parameters[static_cast<size_t>(parameter)].kind == AnimatorParameterKind::Trigger &&
              !value.get<bool>())
            return fail(where + ".when." + name, "a trigger can only be waited for as true");
          transition.conditions.push_back({parameter, value.get<bool>()});
        }
      }
      if (in.contains("exitTime")) {
        // There is no upper limit of 1: the normalized time keeps growing on a looping clip, so
        // 2.5 waits for two and a half plays.
        if (!in["exitTime"].is_number() || in["exitTime"].get<float>() < 0)
          return fail(where + ".exitTime", "expected a fraction of the clip, 0 or more");
        transition.exitTime = in["exitTime"].get<float>();
      }
      // With neither, Matches would ask for nothing but the right state, which would then be left
      // at the first look after it was entered.
      if (transition.conditions.empty() && transition.exitTime < 0)
        return fail(where, "a transition needs a condition (when) or an exit time");
      if (in.contains("fade")) {
        if (!in["fade"].is_number() || in["fade"].get<float>() < 0)
          return fail(where + ".fade", "expected seconds, 0 or more");
        transition.fade = in["fade"].get<float>();
      }
      (transition.from < 0 ? fromAny : fromState).push_back(std::move(transition));
    }
    controller->transitions = std::move(fromAny);
    controller->transitions.insert(controller->transitions.end(), fromState.begin(), fromState.end());
  }
  return controller;
}

}  // namespace engine
