#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/ui/dynamic_joystick.h"

namespace game {

// The scene's input hub: holds the on-screen joystick that leaders and climbers read, and
// tracks whether the primary pointer is held, locking itself once the match is decided.
// It must be created before any leader copies its joystick (the execution-order table
// puts it right after the match hub).
class InputManager : public engine::Component {
 public:
  enum class InputState { Locked = 0, Idle = 1, Holding = 2 };

  // The live instance; made on a new "InputManager" object (without a joystick) when none.
  static InputManager& Instance();

  InputState state = InputState::Idle;
  engine::Handle<engine::DynamicJoystick> dynamicJoystick;

  void LockInput();
  void UnlockInput();

  // Claims the instance and locks on the match outcome.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  ENGINE_FIELDS(dynamicJoystick);
};

}  // namespace game
