/*
 * Drives the camera through three stages: opening glide, follow and victory framing. Start records
 * the scene pose, jumps to the opening pose and tweens back; GlideEnded then lets Follow take
 * over. Update only reads the climbing state and sets the extra distances, while LateUpdate moves
 * the camera with them. A win sets gameWon, which takes precedence over following from then on.
 */
#include "input_camera/camera_follow.h"

#include <algorithm>

#include "characters/leader.h"
#include "characters/team.h"
#include "match/match_state.h"
#include "platform/base/math/mathf.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {
void TracePhase(const char* phase) { engine::Trace::Event("camera", {{"phase", phase}}); }

engine::Transform* LeaderTransformOf(Team* team) {
  if (!team || !team->leader) return nullptr;
  return &team->leader->transform();
}
}  // namespace

void CameraFollow::Awake() {
  cam = engine::Camera::main();
  if (playerTeam) modelController = playerTeam->gameObject().GetComponentInChildren<ModelController>();
  if (MatchState* match = MatchState::Find()) match->GameWonEvent().Subscribe(*this, [this] { OnGameWon(); });
}

void CameraFollow::Start() {
  engine::Transform& own = transform();
  MatchState* match = MatchState::Find();
  // Without a leader the offset stays zero, Follow does nothing and FrameVictory leaves the pose
  // alone.
  target = LeaderTransformOf(match ? match->playerTeam.Get() : nullptr);
  // The pose placed in the scene is both the follow offset and the glide's end.
  offset = target ? own.position() - target->position() : engine::Vector3::zero();
  startPos = own.position();
  startRotation = own.eulerAngles();
  if (cam) firstFov = cam->fieldOfView;

  // The scene pose has to be read before this line moves the camera off it. Placed at height 12
  // and z -10, it starts the glide at height 7 and z -15.
  own.SetPositionAndRotation({startPos.x, kGlideHeight, startPos.z - kGlideBackOff},
                             engine::Quaternion::Euler({kGlidePitch, 0, 0}));
  if (cam) cam->fieldOfView -= kGlideFovNarrowing;

  engine::Tweens::Rotate(own, startRotation, kGlideSeconds)
      .SetEase(engine::Ease::InOutQuart)
      .SetDelay(kGlideDelaySeconds);
  engine::Tweens::Move(own, startPos, kGlideSeconds)
      .SetEase(engine::Ease::InOutQuart)
      .SetDelay(kGlideDelaySeconds)
      .OnComplete([this] { GlideEnded(); });
  // Read after the narrowing, so a 60 degree camera widens from 57. This tween has no delay and
  // ends half a second before the move does.
  if (cam) currentFOV = cam->fieldOfView;
  engine::Tweens::To(*this, currentFOV, kGlideFov, kGlideSeconds);
}

void CameraFollow::GlideEnded() {
  startAnimationCompleted = true;
  // A win during the glide has already traced its own phase, which a late "follow" would override.
  if (!gameWon) TracePhase("follow");
}

void CameraFollow::OnGameWon() {
  if (gameWon) return;
  gameWon = true;
  TracePhase("victory");
}

void CameraFollow::Update() {
  if (!startAnimationCompleted) {
    if (cam) cam->fieldOfView = currentFOV;
    return;
  }
  // Without a model controller both climbing distances stay zero and the camera still follows.
  if (!modelController) return;
  // The previous state is kept so that a phase is traced only on the frame climbing begins or
  // ends.
  const bool wasClimbing = state == ModelController::State::Climbing;
  state = modelController->state;
  const bool climbing = state == ModelController::State::Climbing;
  climbingZoom = climbing ? zoomConstant : 0;
  climbingDescend = climbing ? descendConstant : 0;
  if (climbing != wasClimbing && !gameWon) TracePhase(climbing ? "climb" : "follow");
}

void CameraFollow::LateUpdate() {
  if (gameWon) {
    FrameVictory();
  } else if (startAnimationCompleted) {
    Follow();
  }
}

void CameraFollow::Follow() {
  if (!target) return;
  const int followers = playerTeam ? playerTeam->GetFollowerCountInCurrentFloor() : 0;
  engine::Transform& own = transform();
  // Four followers pull the camera back 2 units; from 14 on it stays at 7. The climbing zoom is
  // added after the cap, so it still shows with a full crowd.
  const float pullBack = std::min(followers * kPullBackPerFollower, kMostPullBack) + climbingZoom;
  const engine::Vector3 desired =
      target->position() + offset - own.forward() * pullBack - engine::Vector3::up() * climbingDescend;
  const engine::Vector3 current = own.position();
  // A fraction per frame, not per second: the designers tuned the feel at 60 frames.
  smoothedPosition = current + (desired - current) * engine::Mathf::Clamp01(smoothSpeed);
  own.SetPosition(smoothedPosition);
  MoveFovTowards(firstFov + std::min(followers * kFovPerFollower, kMostFovWidening));
}

void CameraFollow::FrameVictory() {
  engine::Transform& own = transform();
  if (target) {
    // A fresh pair each frame from wherever the camera is; only the newest one would write
    // last anyway, so the older pair is stopped instead of piling up.
    victoryMove_.Kill();
    victoryTurn_.Kill();
    victoryMove_ = engine::Tweens::Move(own, target->position() + offset + levelEndOffset, kVictorySeconds);
    victoryTurn_ = engine::Tweens::Rotate(own, levelEndRotation, kVictorySeconds);
  }
  // Takes back the widening the crowd caused; at 5 degrees per second the full 10 degrees need two
  // seconds.
  MoveFovTowards(firstFov);
}

void CameraFollow::MoveFovTowards(float fov) {
  if (cam) cam->fieldOfView = engine::Mathf::MoveTowards(cam->fieldOfView, fov, kFovDegreesPerSecond * engine::Time::deltaTime());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::CameraFollow);
