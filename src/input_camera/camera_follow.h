#pragma once
#include "characters/model_controller.h"
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace engine {
class Transform;
}

namespace game {

class Team;

// The match camera: a short glide in at the start, then it follows the player's leader
// from the offset it was placed at, pulling back and widening as the crowd on the floor
// grows, dropping lower and further back while the leader climbs, and after a win it
// frames the podium. Runs after every per-frame update, so the leader has already moved.
class CameraFollow : public engine::Component {
 public:
  // The opening pose: pitched down, at an absolute height, a few units behind the
  // designer's pose; it narrows the view a little and widens it to kGlideFov.
  static constexpr float kGlidePitch = 20.0f;
  static constexpr float kGlideHeight = 7.0f;
  static constexpr float kGlideBackOff = 5.0f;
  static constexpr float kGlideFovNarrowing = 3.0f;
  static constexpr float kGlideFov = 60.0f;
  static constexpr float kGlideDelaySeconds = 0.5f;
  static constexpr float kGlideSeconds = 2.0f;
  static constexpr float kInitialFov = 63.0f;
  // Per follower on the floor: pull-back in world units and widening in degrees, each
  // with its cap.
  static constexpr float kPullBackPerFollower = 0.5f;
  static constexpr float kMostPullBack = 7.0f;
  static constexpr float kFovPerFollower = 0.5f;
  static constexpr float kMostFovWidening = 10.0f;
  static constexpr float kFovDegreesPerSecond = 5.0f;
  static constexpr float kVictorySeconds = 1.0f;

  engine::Handle<engine::Camera> cam;
  float firstFov = 0;
  engine::Vector3 startRotation;
  engine::Handle<engine::Transform> target;
  float smoothSpeed = 0.125f;
  engine::Vector3 offset;
  engine::Vector3 startPos;
  engine::Vector3 levelEndOffset;
  engine::Vector3 levelEndRotation;
  engine::Vector3 smoothedPosition;
  engine::Handle<Team> playerTeam;
  engine::Handle<ModelController> modelController;
  ModelController::State state = ModelController::State::Idle;
  bool startAnimationCompleted = false;
  float currentFOV = kInitialFov;
  float climbingZoom = 0;
  float climbingDescend = 0;
  float zoomConstant = 10;
  float descendConstant = 11;
  bool gameWon = false;
  ENGINE_FIELDS(smoothSpeed, levelEndOffset, levelEndRotation, playerTeam, zoomConstant, descendConstant);
  ENGINE_FIELD_RANGES((smoothSpeed, 0.001f, 1.0f), (zoomConstant, 0.0f, 50.0f), (descendConstant, 0.0f, 50.0f));

  // After a loss or a draw the camera simply keeps following; only a win reframes it.
  void OnGameWon();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Follow();
  void FrameVictory();
  void MoveFovTowards(float fov);
  void GlideEnded();

  engine::Tween victoryMove_;
  engine::Tween victoryTurn_;
};

}  // namespace game
