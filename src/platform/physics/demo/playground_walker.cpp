#include "platform/physics/demo/playground_walker.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {
namespace {
// Close enough to a turning point to head back; well under a human's width.
constexpr float kArrivalDistance = 0.3f;
}  // namespace

void PlaygroundWalker::Start() { home_ = transform().position(); }

void PlaygroundWalker::FixedUpdate() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body) return;
  const Vector3 position = body->position();
  Vector3 toGoal = (outbound_ ? target : home_) - position;
  toGoal.y = 0;
  if (toGoal.magnitude() < kArrivalDistance) {
    outbound_ = !outbound_;
    return;
  }
  const Vector3 heading = toGoal.normalized() * speed;
  body->SetVelocity({heading.x, body->velocity().y, heading.z});
}

ENGINE_REGISTER_COMPONENT(PlaygroundWalker);

}  // namespace engine
