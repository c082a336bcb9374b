#pragma once
#include "platform/animation/animation.h"
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace game {

// A hand that follows the pointer, taps with an animation on every press, leaves a tap
// mark behind and hides a second after the finger lifts unless it comes down again. Once
// the match is decided it hides at once if no finger is down, until the next press.
class CursorController : public engine::Component {
 public:
  // Distance in front of the camera at which the hand follows the pointer.
  static constexpr float kPointerDepth = 6.0f;
  static constexpr float kHideDelaySeconds = 1.0f;
  static constexpr float kScaleSeconds = 0.4f;
  static constexpr const char* kHideCursorCall = "HideCursor";

  engine::Handle<engine::Camera> camera;
  engine::Handle<engine::Transform> tapIndicatorLocation;
  engine::TemplateRef tapIndicatorPrefab;
  engine::Handle<engine::Animation> handAnimation;
  engine::Handle<engine::GameObject> hand;

  void Start() override;
  void Update() override;

  void ShowCursor();
  void HideCursor();

  ENGINE_FIELDS(tapIndicatorLocation, tapIndicatorPrefab, handAnimation, hand);

 private:
  void CreateTapIndicator();
  void ScaleHandTo(float scale);

  engine::Tween handScale_;
  bool sawDecided_ = false;
};

}  // namespace game
