#include "platform/base/math/random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;
// Any odd increment selects a stream; a fixed one keeps sequences identical everywhere.
constexpr uint64_t kPcgIncrement = 1442695040888963407ULL;
// Directions shorter than this are too noisy to normalise.
constexpr float kMinSphereSqrLength = 1e-4f;

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  state_ = 0;
  NextUint();
  state_ += seed;
  NextUint();
}

uint32_t Random::NextUint() {
  const uint64_t old = state_;
  state_ = old * kPcgMultiplier + kPcgIncrement;
  const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

uint32_t Random::NextBelow(uint32_t bound) {
  if (bound == 0) return 0;
  // Rejecting the short final bucket keeps every residue equally likely.
  const uint32_t threshold = (0u - bound) % bound;
  while (true) {
    const uint32_t draw = NextUint();
    if (draw >= threshold) return draw % bound;
  }
}

float Random::RangeFromStep(uint32_t step, float min, float max) {
  if (step == 0) return min;
  if (step >= kUnitSteps) return max;
  const float t = static_cast<float>(step) / static_cast<float>(kUnitSteps);
  const float value = min + (max - min) * t;
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

float Random::Value() { return Range(0.0f, 1.0f); }

float Random::Range(float min, float max) {
  return RangeFromStep(NextBelow(kUnitSteps + 1), min, max);
}

int Random::RangeExclusive(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<int64_t>(min) + NextBelow(span));
}

int Random::RangeInclusive(int min, int maxInclusive) {
  if (maxInclusive < min) return min;
  const int64_t span = static_cast<int64_t>(maxInclusive) - min + 1;
  // The whole int range has 2^32 values, one more than NextBelow's bound can express.
  const uint32_t offset = span > UINT32_MAX ? NextUint() : NextBelow(static_cast<uint32_t>(span));
  return static_cast<int>(static_cast<int64_t>(min) + offset);
}

bool Random::Chance(float p) {
  if (p <= 0.0f) return false;
  if (p >= 1.0f) return true;
  return static_cast<float>(NextBelow(kUnitSteps)) / static_cast<float>(kUnitSteps) < p;
}

Vector2 Random::InsideUnitCircle() {
  while (true) {
    const Vector2 candidate{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (candidate.sqrMagnitude() <= 1.0f) return candidate;
  }
}

Vector3 Random::OnUnitSphere() {
  // Rejection from the cube avoids sin/cos, whose last bits differ between platforms.
  while (true) {
    const Vector3 candidate{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    const float sqrLength = candidate.sqrMagnitude();
    if (sqrLength >= kMinSphereSqrLength && sqrLength <= 1.0f) return candidate / std::sqrt(sqrLength);
  }
}

Random& Random::Shared() {
  static Random shared(kDefaultSeed);
  return shared;
}

}  // namespace engine
