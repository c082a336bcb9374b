/*
 * Keeps a small pointer state machine. Each update moves it between idle and holding from the
 * primary pointer's presses and releases, while a won or lost match puts it in the locked state,
 * where updates change nothing.
 */
#include "match/input_manager.h"

#include "match/match_state.h"
#include "platform/input/input.h"
#include "platform/scene/singleton.h"

namespace game {

namespace {
constexpr int kPrimaryPointer = 0;
}  // namespace

InputManager& InputManager::Instance() { return *engine::Singleton<InputManager>::GetOrCreate("InputManager"); }

void InputManager::Awake() {
  // A duplicate stops here, so it never subscribes to the match outcome.
  if (!engine::Singleton<InputManager>::Claim(*this)) return;
  MatchState& level = MatchState::Instance();
  level.GameWonEvent().Subscribe(*this, [this] { LockInput(); });
  level.GameLostEvent().Subscribe(*this, [this] { LockInput(); });
}

void InputManager::OnDestroy() { engine::Singleton<InputManager>::Release(*this); }

void InputManager::Update() {
  if (state == InputState::Locked) return;
  // Down first, then up: a tap shorter than a frame ends released.
  if (engine::Input::GetMouseButtonDown(kPrimaryPointer)) state = InputState::Holding;
  if (engine::Input::GetMouseButtonUp(kPrimaryPointer)) state = InputState::Idle;
}

void InputManager::LockInput() { state = InputState::Locked; }
// Goes to idle even if the pointer is still down; holding needs a new press.
void InputManager::UnlockInput() { state = InputState::Idle; }

}  // namespace game

// Holds its joystick before a leader copies it.
ENGINE_REGISTER_COMPONENT(game::InputManager, -200);
ENGINE_ENUM_NAMES(game::InputManager::InputState, Locked, Idle, Holding);
