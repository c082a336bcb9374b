#pragma once
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

// The camera shake: trauma that decays by one per second moves the camera's local pose by
// small noise-driven offsets, and takes them back out once it has died away. The match's
// stress signal (the player's leader running into a closed bridge) sets off a standard
// shake, at most one per interval.
class StressReceiver : public engine::Component {
 public:
  static constexpr float kStandardStress = 0.25f;
  // Trauma lost per second of game time.
  static constexpr float kTraumaDecayPerSecond = 1.0f;
  // How fast the noise is walked: samples per second of game time.
  static constexpr float kNoiseFrequency = 25.0f;
  // Offsets smaller than this count as taken out.
  static constexpr float kRestTolerance = 0.00001f;

  float TraumaExponent = 1;
  engine::Vector3 MaximumAngularShake{5, 5, 5};
  engine::Vector3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};
  float stressTimeInterval = 1;
  double lastStressTime = 0;
  ENGINE_FIELDS(TraumaExponent, MaximumAngularShake, MaximumTranslationShake, stressTimeInterval);
  ENGINE_FIELD_RANGES((TraumaExponent, 0.1f, 10.0f), (stressTimeInterval, 0.0f, 60.0f));

  // Adds to the trauma, kept within 0..1.
  void InduceStress(float Stress);
  // The stress signal's listener: a standard shake, unless the last one is too recent.
  void InduceStandardStress();

  float trauma() const { return _trauma; }
  double timeSinceLastStress() const;

  void Start() override;
  void Update() override;

 private:
  float _trauma = 0;
  engine::Vector3 _lastPosition;
  engine::Vector3 _lastRotation;
};

}  // namespace game
