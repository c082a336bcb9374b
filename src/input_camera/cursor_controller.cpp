#include "input_camera/cursor_controller.h"

#include "match/match_state.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {
constexpr int kCursorPointer = 0;
constexpr float kShownScale = 1.0f;
constexpr float kHiddenScale = 0.0f;
}  // namespace

void CursorController::Start() {
  camera = engine::Camera::main();
  if (hand) hand->transform().SetLocalScale(engine::Vector3::zero());
  ShowCursor();
}

void CursorController::Update() {
  if (camera) {
    engine::Vector3 pointer = engine::Input::mousePosition();
    pointer.z = kPointerDepth;
    // The hand and its marks are flat pictures: they face the screen wherever the camera looks.
    transform().SetPositionAndRotation(camera->ScreenToWorldPoint(pointer), camera->transform().rotation());
  }
  if (engine::Input::GetMouseButtonDown(kCursorPointer)) {
    CreateTapIndicator();
    ShowCursor();
  }
  if (engine::Input::GetMouseButtonUp(kCursorPointer))
    Invoke(kHideCursorCall, kHideDelaySeconds, [this] { HideCursor(); });
  // A hand left standing mid-screen would cover the end panels: it goes the moment the
  // match is decided, unless a finger is down (then it goes as usual after the release).
  const MatchState* match = MatchState::Find();
  const bool decided = match && match->isGameOver();
  if (decided && !sawDecided_ && !engine::Input::GetMouseButton(kCursorPointer)) HideCursor();
  sawDecided_ = decided;
}

void CursorController::ShowCursor() {
  // A new press keeps the hand: the hide still pending from the last release is dropped.
  CancelInvoke();
  ScaleHandTo(kShownScale);
}

void CursorController::HideCursor() {
  CancelInvoke();
  ScaleHandTo(kHiddenScale);
}

void CursorController::ScaleHandTo(float scale) {
  if (!hand) return;
  // Showing and hiding in quick turns must not leave two tweens pulling at the hand.
  handScale_.Kill();
  handScale_ = engine::Tweens::Scale(hand->transform(), scale, kScaleSeconds).SetEase(engine::Ease::InOutElastic);
}

void CursorController::CreateTapIndicator() {
  if (tapIndicatorLocation && tapIndicatorPrefab) {
    engine::Transform& location = *tapIndicatorLocation;
    engine::Instantiate(tapIndicatorPrefab, &location, location.position(), location.rotation());
  }
  if (!handAnimation) return;
  if (handAnimation->isPlaying()) handAnimation->Stop();
  handAnimation->Play();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::CursorController);
