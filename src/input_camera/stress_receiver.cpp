/*
 * Turns stored trauma into a noisy offset on the local pose. The match's stress signal reaches
 * InduceStandardStress, which limits the rate and feeds InduceStress; Update shapes the trauma
 * into a shake strength, applies the offset and lets the trauma decay. _lastPosition and
 * _lastRotation hold what is currently added to the pose, so it can be subtracted again.
 */
#include "input_camera/stress_receiver.h"

#include <cmath>

#include "match/match_state.h"
#include "platform/base/math/mathf.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/scene/transform.h"

namespace game {

namespace {
// Perlin noise of one row, spread from 0..1 to about -1..1; each axis reads its own row.
float Noise(int row, float t) { return 2.0f * engine::Mathf::PerlinNoise(static_cast<float>(row), t) - 1.0f; }
}  // namespace

void StressReceiver::InduceStress(float Stress) { _trauma = engine::Mathf::Clamp01(_trauma + Stress); }

void StressReceiver::InduceStandardStress() {
  // Only standard shakes are spaced out; a direct InduceStress call neither checks nor resets the
  // interval.
  if (timeSinceLastStress() <= stressTimeInterval) return;
  InduceStress(kStandardStress);
  lastStressTime = engine::Time::time();
  engine::Trace::Event("camera_shake", {{"trauma", _trauma}});
}

double StressReceiver::timeSinceLastStress() const { return engine::Time::time() - lastStressTime; }

void StressReceiver::Start() {
  if (MatchState* match = MatchState::Find()) match->StressEvent().Subscribe(*this, [this] { InduceStandardStress(); });
}

void StressReceiver::Update() {
  engine::Transform& own = transform();
  // Trauma 0.25 gives strength 0.25 at exponent 1 but 0.0625 at exponent 2, so higher exponents
  // soften small shakes.
  const float shake = std::pow(_trauma, TraumaExponent);
  if (shake > 0) {
    const float t = static_cast<float>(engine::Time::time()) * kNoiseFrequency;
    const engine::Vector3 position = engine::Vector3{MaximumTranslationShake.x * Noise(0, t),
                                                     MaximumTranslationShake.y * Noise(1, t),
                                                     MaximumTranslationShake.z * Noise(2, t)} *
                                     shake;
    const engine::Vector3 rotation = engine::Vector3{MaximumAngularShake.x * Noise(3, t),
                                                     MaximumAngularShake.y * Noise(4, t),
                                                     MaximumAngularShake.z * Noise(5, t)} *
                                     shake;
    // Only the change since the last frame is applied, so the follow camera's own moves
    // stay untouched underneath.
    own.SetLocalPosition(own.localPosition() + position - _lastPosition);
    own.SetLocalEulerAngles(own.localEulerAngles() + rotation - _lastRotation);
    _lastPosition = position;
    _lastRotation = rotation;
    _trauma = engine::Mathf::Clamp01(_trauma - kTraumaDecayPerSecond * engine::Time::deltaTime());
    return;
  }
  // The first frame without trauma removes the last offset and clears it; later frames stop here
  // and leave the pose alone.
  if (_lastPosition.magnitude() < kRestTolerance && _lastRotation.magnitude() < kRestTolerance) return;
  own.SetLocalPosition(own.localPosition() - _lastPosition);
  own.SetLocalEulerAngles(own.localEulerAngles() - _lastRotation);
  _lastPosition = engine::Vector3::zero();
  _lastRotation = engine::Vector3::zero();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::StressReceiver);
